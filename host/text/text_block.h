// Host-internal: the blocks behind `CString` and `String`.
#pragma once

#include <cstddef>

#include "host/memory/allocator.h"
#include "yarbo/text.h"

namespace yarbo::host {

// Where the host's own text blocks are allocated (fault injection can aim at it).
inline constexpr SourceLocation kTextLocation = {"host/text/text.cpp", 0, 0};
inline constexpr Int kMinimumTextCapacity = 15;
// Longer texts are refused as out of memory, so that sizes never overflow.
inline constexpr Int kMaximumTextLength = Int(1) << 40;

template <typename Char> constexpr Int TextBlockBytes(Int capacity)
{
  return static_cast<Int>(offsetof(TextData<Char>, _chars)) + (capacity + 1) * static_cast<Int>(sizeof(Char));
}

// A zeroed block for `capacity` characters and the terminating zero, or null.
template <typename Char> TextData<Char>* NewTextBlock(Int capacity, const SourceLocation& location)
{
  if (capacity < 0 || capacity > kMaximumTextLength)
    return nullptr;
  auto* data = static_cast<TextData<Char>*>(HostAlloc(TextBlockBytes<Char>(capacity), location));
  if (data)
    data->_capacity = capacity;
  return data;
}

} // namespace yarbo::host
