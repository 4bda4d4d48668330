// Appending the noise generator's constant GLSL pieces to a caller's `CString`.
#pragma once

#include <string_view>

#include "yarbo/base.h"
#include "yarbo/text_interface.h"

namespace yarbo {

// Appends `piece`, which must live in static storage (the host caches constant pieces by
// address), as a cached constant after making `out` writable. A piece that cannot be
// appended is left out without a report; an empty piece appends nothing.
inline void AppendGlslPiece(CString& out, std::string_view piece)
{
  if (piece.empty() || !CStringInterface::MakeWritable(out))
    return;
  (void)CStringInterface::Append(
    out, CStringInterface::GetAndCacheConstString(piece.data(), static_cast<Int>(piece.size())));
}

// Appends each piece of `pieces` in order.
template <std::size_t N> void AppendGlslPieces(CString& out, const std::string_view (&pieces)[N])
{
  for (std::string_view piece : pieces)
    AppendGlslPiece(out, piece);
}

} // namespace yarbo
