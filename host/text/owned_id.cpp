/*
 * Gives out identifiers that keep their characters alive: an owned source shares its block through
 * the reference count, while characters that are only viewed are copied into a new block.
 */
#include "host/text/owned_id.h"

#include <cstring>

#include "host/errors/errors.h"
#include "host/memory/allocator.h"
#include "yarbo/refcount.h"

namespace yarbo::host {

Result<Id> CopyId(const Id& source, const SourceLocation& location)
{
  if (source.IsOverLong())
    return CreateError(HostError::IllegalArgument, location,
                       Format("an identifier over a text of 2^20 bytes or more cannot be copied", {}));
  if (source.OwnsChars())
  {
    AddReference(source._chars);
    return source;
  }
  const Int length = source.GetLength();
  // An empty identifier without characters needs no block; a length without characters is an
  // error.
  if (!source._chars)
  {
    if (length == 0)
      return source;
    return CreateError(HostError::NullPtr, location, String());
  }
  auto* chars = static_cast<char*>(HostAlloc(length + 1, location));
  if (!chars)
    return CreateError(HostError::OutOfMemory, location, String());
  std::memcpy(chars, source._chars, static_cast<std::size_t>(length));
  // The packed word only gains the owned bit, which tells `ReleaseId` that there is a count to
  // drop.
  return Id{chars, source._packed | kIdOwnedBit};
}

void ReleaseId(Id& id)
{
  if (id.OwnsChars() && id._chars && DropReference(id._chars))
    HostFree(const_cast<char*>(id._chars));
  // Cleared even when nothing was freed, so the variable no longer points at characters it gave
  // up.
  id = Id{};
}

} // namespace yarbo::host
