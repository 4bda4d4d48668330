// The host's glue of data-type registrations, compiled into every module.
#include "yarbo/datatype_registration.h"

#include <utility>

#include "yarbo/at_exit.h"
#include "yarbo/id_reference.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/registry_interface.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

// Where the starts call and refuse, in the host's own terms.
constexpr SourceLocation kModuleHeaderLocation = {"frameworks/core.framework/source/yarbo/module.h", 579, 0};
// Reported when the host's `DataType` type cannot be obtained, whereas the getter call gets the
// module header's location.
constexpr SourceLocation kDataTypeHeaderLocation = {"frameworks/core.framework/source/yarbo/datatype.h", 1196, 0};

const DataTypeRecord* CreateDataTypeType()
{
  return DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kDataTypeTypeId);
}

// Constant initialisation means that no dynamic initialiser of this unit can later overwrite a
// holder that has already been linked or filled.
constinit LazyDataTypeHolder g_dataTypeTypeHolder = {};

void CleanupRecord(void* record)
{
  DataTypeLibInterface::CleanupDataTypeRecord(static_cast<DataTypeRecord*>(record));
}

// Empties the identifier before giving up its reference, so a second call on the same field has
// only an empty `Id` to release.
void ReleaseOwnedId(Id& id)
{
  ReleaseIdReference(std::exchange(id, Id{}));
}

// Deletes the held value through its type, then releases the type.
void DropHeldValue(DataTypeRegistration& entry)
{
  // Taking the type out first makes a repeated call do nothing here, because it finds null. The
  // type is needed to delete the value, so its own reference is released last.
  if (const DataType type = std::exchange(entry._heldType, nullptr))
  {
    if (entry._heldValue)
      type->_operations._deleteHeapValue(type, &entry._heldValue);
    DataTypeLibInterface::ReleaseDataType(type);
  }
  entry._heldValue = nullptr;
}

// Exit step for whatever the entry still owns. After a normal end `_key` and the held value are
// already empty, but a start that failed part-way can leave them filled.
void ReleaseRegistration(void* record)
{
  auto& entry = *static_cast<DataTypeRegistration*>(record);
  ReleaseOwnedId(entry._registryId);
  ReleaseOwnedId(entry._key);
  DropHeldValue(entry);
}

} // namespace

Bool FillDataTypeRecord(StaticBlock<DataTypeRecord>& record, const DataTypeRecord& contents)
{
  record._count = 0;
  record._value = contents;
  RegisterAtExit(CleanupRecord, &record._value);
  return true;
}

Bool DefineDataTypeRegistration(DataTypeRegistration& entry, const Id& id, SourceFileRecord& file,
                                DataTypeGetter getter)
{
  DefineStartable(entry, RECORD_VALUE, id, file, RegisterRegistryEntry, UnregisterRegistryEntry);
  // The getter is stored untyped, so it must be cast back to exactly `DataTypeGetter`, as the
  // start does before calling it.
  entry._creator = reinterpret_cast<void*>(getter);
  entry._heldType = nullptr;
  entry._heldValue = nullptr;
  entry._key = Id{};
  entry._registryId = kDataTypeRegistryIdentifier;
  RegisterAtExit(ReleaseRegistration, &entry);
  return true;
}

Result<void> RegisterRegistryEntry(StartableDefinition& definition)
{
  auto& entry = static_cast<DataTypeRegistration&>(definition);
  // The new reference is taken before the old key is released. If `_key` already shares storage
  // with `_id`, the reverse order could drop the last reference just before the copy. `_key` then
  // owns the reference added here.
  AddIdReference(entry._id);
  ReleaseOwnedId(entry._key);
  entry._key = entry._id;

  Result<DataType> got = reinterpret_cast<DataTypeGetter>(entry._creator)(kModuleHeaderLocation, &entry._key);
  if (!got.IsOk())
    return got.GetError();
  const DataType heldType = AccessLazyDataType(g_dataTypeTypeHolder)._type;
  if (!heldType)
    return MakeError(HostError::IllegalArgument, kDataTypeHeaderLocation);

  // The held value is a heap value of the `DataType` type that holds the type: the registry
  // copies it from there, and deleting it frees that block, never the record.
  DropHeldValue(entry);
  Result<void> made;
  heldType->_operations._newHeapValueAt(&made, heldType, &entry._heldValue);
  if (!made.IsOk())
  {
    // `_heldType` is still null at this point, so `DropHeldValue` would delete nothing; clearing
    // the pointer is all that is left to do.
    entry._heldValue = nullptr;
    return made;
  }
  // The entry owns this reference. Once `_heldType` is set, `DropHeldValue` can undo value and
  // reference together, as the failed copy below does.
  AddReference(heldType);
  entry._heldType = heldType;
  Result<void> copied;
  heldType->_operations._copyFrom(&copied, heldType, entry._heldValue, 0, &got.GetValue(), 0, 1);
  if (!copied.IsOk())
  {
    DropHeldValue(entry);
    return copied;
  }
  entry._value = const_cast<DataTypeRecord*>(got.GetValue());

  Registry* registry = RegistryInterface::FindRegistry(entry._registryId);
  return RegistryInterface::InsertEntry(registry, entry._key, DataTypeLibInterface::GetDataTypeType(),
                                        heldType->_operations._getHeapValue(heldType, &entry._heldValue));
}

Result<void> UnregisterRegistryEntry(StartableDefinition& definition)
{
  auto& entry = static_cast<DataTypeRegistration&>(definition);
  (void)RegistryInterface::EraseEntry(RegistryInterface::FindRegistry(entry._registryId), entry._key);
  // Runs whatever the erase returned. The key is released last because the erase looks the entry
  // up by it.
  DropHeldValue(entry);
  entry._value = nullptr;
  ReleaseOwnedId(entry._key);
  return Ok();
}

void RegisterDataTypeTypeHolder(ModuleRecord& module)
{
  RegisterLazyDataType(g_dataTypeTypeHolder, module, CreateDataTypeType);
}

} // namespace yarbo
