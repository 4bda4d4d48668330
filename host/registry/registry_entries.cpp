// Entries of a registry: copies of values made through their types, and their release.
#include "host/registry/registry_entries.h"

#include "host/errors/errors.h"
#include "host/registry/datatypes.h"
#include "yarbo/owned_id.h"

namespace yarbo::host {

Result<RegistryEntry> MakeRegistryEntry(const Id& id, DataType type, const void* value)
{
  // Checked before anything is allocated, so this refusal has nothing to undo.
  if (type->_size < 0 || type->_alignment > 16)
    return MakeIllegalArgument("a value of type @ cannot be placed in a registry", {type->_id});
  Result<Id> key = CopyId(id, YARBO_HERE);
  if (!key.IsOk())
    return key.GetError();
  // A type of size 0 still asks for one byte, so its entry also has a block of its own.
  void* block = SystemInterface::Alloc(type->_size > 0 ? type->_size : 1, YARBO_HERE);
  if (!block)
  {
    ReleaseId(key.GetValue());
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  }
  type->_operations._construct(type, block, 0, 1);
  if (Result<void> r = CopyValue(type, block, value); !r.IsOk())
  {
    // The block was constructed before the copy, so it holds a live value even when copying fails
    // and must be destroyed before it is freed.
    DestroyValue(type, block);
    SystemInterface::Free(block);
    ReleaseId(key.GetValue());
    return r.GetError();
  }
  AcquireDataType(type);
  return RegistryEntry{key.GetValue(), type, block};
}

void ReleaseRegistryEntry(RegistryEntry& entry)
{
  if (entry._value)
  {
    DestroyValue(entry._type, entry._value);
    SystemInterface::Free(entry._value);
  }
  // Released only after the value, whose destruction still goes through this type.
  ReleaseDataType(entry._type);
  ReleaseId(entry._id);
  entry = RegistryEntry{};
}

} // namespace yarbo::host
