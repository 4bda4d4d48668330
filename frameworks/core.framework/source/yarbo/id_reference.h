// Keeping copies of an `Id`. An identifier that owns its characters (bit 43) points at the
// payload of a reference-counted host block; every kept copy holds a reference of its own.
//
//   Id kept = id;
//   AddIdReference(kept);       // now `kept` outlives the caller's `id`
//   ...
//   ReleaseIdReference(kept);   // the last reference frees the characters
#pragma once

#include "yarbo/id.h"
#include "yarbo/refcount.h"
#include "yarbo/text.h"

namespace yarbo {

// Takes a reference to the characters of `id` when it owns them; does nothing otherwise.
inline void AddIdReference(const Id& id)
{
  if (id.OwnsChars())
    AddReference(id._chars);
}

// Drops the reference a kept copy holds; the last one frees the characters.
inline void ReleaseIdReference(const Id& id)
{
  if (id.OwnsChars())
    ReleaseBlock(id._chars);
}

} // namespace yarbo
