#include "kd_class_entry.h"

#include <utility>

#include "yarbo/id_reference.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");

// Drops the held value and the reference to its type.
void DropHeldValue(RegistryEntryDefinition& entry)
{
  if (!entry._heldType)
    return;
  DataTypeLibInterface::DestroyValue(entry._heldType, &entry._heldValue);
  DataTypeLibInterface::ReleaseDataType(std::exchange(entry._heldType, nullptr));
  entry._heldValue = nullptr;
}

// Holds `cls` (its reference passes to the entry) as a value of `type`.
void HoldClass(RegistryEntryDefinition& entry, DataType type, ClassObject* cls)
{
  if (entry._heldType != type)
  {
    DropHeldValue(entry);
    AddReference(type);
    entry._heldType = type;
  }
  else
  {
    DataTypeLibInterface::DestroyValue(type, &entry._heldValue);
  }
  entry._heldValue = cls;
}

void ReleaseKey(RegistryEntryDefinition& entry)
{
  ReleaseIdReference(std::exchange(entry._key, Id{}));
}

Result<void> AddBaseComponents(ClassObject* cls, const ClassObject* (*base)(), const SourceLocation& noBase)
{
  if (!base)
    return Ok();
  const ClassObject* components = base();
  return components ? ClassInterface::AddComponents(cls, components)
                    : Result<void>(MakeError(HostError::NullPtr, noBase));
}

} // namespace

Registry* ClassRegistry()
{
  return RegistryInterface::FindRegistry(kClassRegistryId);
}

LazyDataTypeHolder& ClassReferenceTypeHolder()
{
  // The host owns the type for its whole life: the holder takes no reference and releases none.
  static LazyDataTypeHolder holder{DataTypeLibInterface::GetClassReferenceType(), nullptr, nullptr, true};
  return holder;
}

Result<ClassObject*> CreateComponentClass(const SourceLocation& location, const Id& id,
                                          const ComponentDefinition& component, const SourceLocation& outOfMemory,
                                          const ClassObject* (*base)())
{
  ClassObject* cls = ClassInterface::Alloc(location, id, 0);
  if (!cls)
    return MakeError(HostError::OutOfMemory, outOfMemory);
  Result<void> added = AddBaseComponents(cls, base, outOfMemory);
  if (added.IsOk())
    added = ClassInterface::AddComponent(cls, component);
  if (added.IsOk())
    added = ClassInterface::Finalize(cls);
  if (!added.IsOk())
  {
    ReleaseClass(cls);
    return added.GetError();
  }
  return cls;
}

Result<void> RegisterClassEntry(RegistryEntryDefinition& entry, Registry* registry,
                                LazyDataTypeHolder& (*elementType)(), const ClassEntryLocations& locations)
{
  AddIdReference(entry._id);
  ReleaseKey(entry);
  entry._key = entry._id;

  Result<ClassObject*> created = reinterpret_cast<ClassCreator>(entry._creator)(locations._create, entry._key);
  if (!created.IsOk())
    return created.GetError();
  const DataType type = elementType()._type;
  if (!type)
  {
    ReleaseClass(created.GetValue());
    return MakeError(HostError::IllegalArgument, locations._noElementType);
  }
  HoldClass(entry, type, created.GetValue());

  // Only an entry this registration made is taken back: when the class registry refused it,
  // for instance because another class holds the identifier, that class's entry stays.
  Registry* const classes = ClassRegistry();
  const Bool inClassRegistry =
    registry != classes && RegistryInterface::InsertEntry(classes, entry._id, type, &entry._heldValue).IsOk();
  Result<void> entered = RegistryInterface::InsertEntry(registry, entry._key, type, &entry._heldValue);
  if (!entered.IsOk())
  {
    const Error error = entered.GetError();
    if (inClassRegistry)
      (void)RegistryInterface::EraseEntry(classes, entry._id);
    DropHeldValue(entry);
    ReleaseKey(entry);
    // The erase may have replaced the thread's current error; the refusal is the one that counts.
    SystemInterface::SetCurrentError(error);
    return error;
  }
  return Ok();
}

void UnregisterClassEntry(RegistryEntryDefinition& entry, Registry* registry)
{
  (void)RegistryInterface::EraseEntry(registry, entry._key);
  DropHeldValue(entry);
  if (Registry* const classes = ClassRegistry(); classes != registry)
    (void)RegistryInterface::EraseEntry(classes, entry._id);
  ReleaseKey(entry);
}

void ReleaseClassEntry(void* record)
{
  auto& entry = *static_cast<RegistryEntryDefinition*>(record);
  DropHeldValue(entry);
  ReleaseKey(entry);
  ReleaseIdReference(std::exchange(entry._registryId, Id{}));
}

} // namespace yarbo
