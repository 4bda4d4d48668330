// Owned identifiers: an `Id` whose characters live in a reference-counted host block, marked by
// bit 43 of its packed word, for identifiers built at run time that must outlive the caller's
// text. Constants made with `MakeId` own nothing and need none of this.
//
//   Result<Id> id = MakeIdOfText(view, YARBO_HERE);        // refuses a text too long for an Id
//   Result<Id> copy = CopyId(id.GetValue(), YARBO_HERE);   // owns a zero-terminated copy
//   Id kept = ...;  AddIdReference(kept);                  // a further owner (id_reference.h)
//   ReleaseId(copy.GetValue());                            // the last release frees the block
#pragma once

#include <string_view>

#include "yarbo/id.h"
#include "yarbo/result.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"

namespace yarbo {

// An identifier over run-time text from outside the program (typed, read, received), which
// it does not own. A text of 2^20 bytes or more cannot be an identifier: it is refused with
// an illegal-argument error made at `location`.
inline Result<Id> MakeIdOfText(std::string_view text, const SourceLocation& location)
{
  if (text.size() >= kIdTextLengthLimit)
    return MakeError(HostError::IllegalArgument, location,
                     Format("an identifier text of @ bytes is longer than the @ bytes an identifier holds",
                            {FormatArg(static_cast<UInt>(text.size())), FormatArg(kIdTextLengthLimit - 1)}));
  return MakeId(text);
}

// An identifier equal to `source` that owns its characters. A source that already owns its
// characters is shared: the result is the same identifier holding one more reference.
// Otherwise the characters (and a terminating zero) are copied into a new host block made at
// `location`. `Id{}` (no characters at all) is returned as it is. Errors: out of memory (nothing
// allocated), null pointer for a non-empty identifier without characters, illegal argument for
// an over-long identifier.
inline Result<Id> CopyId(const Id& source, const SourceLocation& location)
{
  return SystemInterface::CopyId(source, location);
}

// Drops the reference that `id` holds when it owns its characters (the last one frees the
// block), then makes `id` the empty identifier.
inline void ReleaseId(Id& id)
{
  SystemInterface::ReleaseId(id);
}

} // namespace yarbo
