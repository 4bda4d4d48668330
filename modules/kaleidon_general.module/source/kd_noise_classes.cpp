#include "kd_noise_classes.h"

#include <utility>

#include "yarbo/id_reference.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

// Where the noise classes are made and refused, in the host's own terms.
constexpr SourceLocation kModuleHeaderLocation = {"frameworks/core.framework/source/yarbo/module.h", 871, 0};
constexpr SourceLocation kObjectHeaderLocation = {"frameworks/core.framework/source/yarbo/object.h", 1265, 0};
constexpr SourceLocation kDataTypeHeaderLocation = {"frameworks/core.framework/source/yarbo/datatype.h", 1723, 0};

constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");

Registry* ClassRegistry()
{
  return RegistryInterface::FindRegistry(kClassRegistryId);
}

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

} // namespace

Result<ClassObject*> CreateNoiseClass(const SourceLocation& location, const Id& id,
                                      const ComponentDefinition& component)
{
  ClassObject* cls = ClassInterface::Alloc(location, id, 0);
  if (!cls)
    return MakeError(HostError::OutOfMemory, kObjectHeaderLocation);
  Result<void> added = ClassInterface::AddComponent(cls, component);
  if (added.IsOk())
    added = ClassInterface::Finalize(cls);
  if (!added.IsOk())
  {
    ReleaseClass(cls);
    return added.GetError();
  }
  return cls;
}

Result<void> RegisterNoiseClass(RegistryEntryDefinition& entry, Registry* noiseClasses,
                                LazyDataTypeHolder& (*elementType)())
{
  AddIdReference(entry._id);
  ReleaseKey(entry);
  entry._key = entry._id;

  Result<ClassObject*> created = reinterpret_cast<NoiseClassCreator>(entry._creator)(kModuleHeaderLocation, entry._key);
  if (!created.IsOk())
    return created.GetError();
  const DataType type = elementType()._type;
  if (!type)
  {
    ReleaseClass(created.GetValue());
    return MakeError(HostError::IllegalArgument, kDataTypeHeaderLocation);
  }
  HoldClass(entry, type, created.GetValue());

  // Only an entry this registration made is taken back: when the class registry refused it,
  // for instance because another class holds the identifier, that class's entry stays.
  const Bool inClassRegistry =
    RegistryInterface::InsertEntry(ClassRegistry(), entry._id, type, &entry._heldValue).IsOk();
  Result<void> entered = RegistryInterface::InsertEntry(noiseClasses, entry._key, type, &entry._heldValue);
  if (!entered.IsOk())
  {
    const Error error = entered.GetError();
    if (inClassRegistry)
      (void)RegistryInterface::EraseEntry(ClassRegistry(), entry._id);
    DropHeldValue(entry);
    ReleaseKey(entry);
    // The erase may have replaced the thread's current error; the refusal is the one that counts.
    SystemInterface::SetCurrentError(error);
    return error;
  }
  return Ok();
}

void UnregisterNoiseClass(RegistryEntryDefinition& entry, Registry* noiseClasses)
{
  (void)RegistryInterface::EraseEntry(noiseClasses, entry._key);
  DropHeldValue(entry);
  (void)RegistryInterface::EraseEntry(ClassRegistry(), entry._id);
  ReleaseKey(entry);
}

void ReleaseNoiseClassEntry(void* record)
{
  auto& entry = *static_cast<RegistryEntryDefinition*>(record);
  DropHeldValue(entry);
  ReleaseKey(entry);
  ReleaseIdReference(std::exchange(entry._registryId, Id{}));
}

} // namespace yarbo
