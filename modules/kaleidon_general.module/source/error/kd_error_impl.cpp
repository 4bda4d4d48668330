// The family error: the component `KaleidonErrorImpl`, the class "net.yarbo.kaleidon.error.kaleidon"
// made of the host's error-object class and that component, and its prototype object.
#include <utility>

#include "classes/kd_class_entry.h"
#include "classes/kd_module.h"
#include "kd_error_component.h"
#include "yarbo/definitions.h"
#include "yarbo/error_object_declaration.h"
#include "yarbo/kaleidon_error.h"
#include "yarbo/record_statics.h"
#include "yarbo/system_interface.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

HeaderUseRecord s_errorUses[1];
const Bool s_usesRecorded = (DeclareKaleidonErrorUses(s_errorUses, s_sourceFile), true);

constexpr Id kErrorClassId = MakeId("net.yarbo.kaleidon.error.kaleidon");
constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");

// Where the class and the prototype are made and refused, in the host's own terms.
constexpr SourceLocation kModuleHeaderLocation = {"frameworks/core.framework/source/yarbo/module.h", 871, 0};
constexpr SourceLocation kObjectHeaderLocation = {"frameworks/core.framework/source/yarbo/object.h", 1265, 0};

// ---- The component record of KaleidonErrorImpl --------------------------------------------
ComponentDefinition s_component;
const Bool s_componentDefined =
  (DefineComponent(s_component, kErrorClassId, s_sourceFile, sizeof(KaleidonErrorImpl), alignof(KaleidonErrorImpl),
                   kKaleidonErrorComponentFlags, MakeKaleidonErrorCallbacks()),
   true);

// ---- The class definition -------------------------------------------------------------------
// A class entry whose family registry is the class registry; `_value` is the class while the
// definition is started.
RegistryEntryDefinition s_classDefinition;

// The host's own class-reference type is never missing: the last location is never reported.
constexpr ClassEntryLocations kErrorClassLocations = {
  kModuleHeaderLocation,
  kObjectHeaderLocation,
  {"frameworks/core.framework/source/yarbo/datatype.h", 1723, 0},
};

Result<void> InitializeErrorClass(StartableDefinition& record)
{
  auto& definition = static_cast<RegistryEntryDefinition&>(record);
  Registry* classes = ClassRegistry();
  if (!classes)
    return MakeError(HostError::NullPtr, kModuleHeaderLocation);
  Result<void> registered = RegisterClassEntry(definition, classes, ClassReferenceTypeHolder, kErrorClassLocations);
  if (registered.IsOk())
    definition._value = definition._heldValue;
  return registered;
}

Result<void> ReleaseErrorClass(StartableDefinition& record)
{
  record._value = nullptr;
  UnregisterClassEntry(static_cast<RegistryEntryDefinition&>(record), ClassRegistry());
  return Ok();
}

const Bool s_classDefined = [] {
  DefineStartable(s_classDefinition, RECORD_CLASS, kErrorClassId, s_sourceFile, InitializeErrorClass,
                  ReleaseErrorClass);
  s_classDefinition._creator = reinterpret_cast<void*>(static_cast<ClassCreator>(CreateKaleidonErrorClass));
  s_classDefinition._registryId = kClassRegistryId;
  RegisterAtExit(ReleaseClassEntry, &s_classDefinition);
  return true;
}();

// ---- The object definition: the prototype ----------------------------------------------------
StartableDefinition s_prototypeDefinition;

Result<ObjectRef> CreatePrototype()
{
  if (!s_classDefinition._value)
    (void)CallInitializer(s_classDefinition);
  const auto* cls = static_cast<const ClassObject*>(s_classDefinition._value);
  if (!cls)
    return MakeError(HostError::NullPtr, kObjectHeaderLocation);
  return ClassInterface::Create(cls, kModuleHeaderLocation);
}

void DropPrototype(StartableDefinition& definition)
{
  ObjectRef::Adopt(static_cast<ObjectHeader*>(std::exchange(definition._value, nullptr)));
}

Result<void> InitializePrototype(StartableDefinition& definition)
{
  Result<ObjectRef> created = CreatePrototype();
  if (!created.IsOk())
    return created.GetError();
  DropPrototype(definition);
  definition._value = created.GetValue().Disown();
  return Ok();
}

Result<void> ReleasePrototype(StartableDefinition& definition)
{
  DropPrototype(definition);
  return Ok();
}

const Bool s_prototypeDefined = [] {
  DefineStartable(s_prototypeDefinition, RECORD_VALUE, kErrorClassId, s_sourceFile, InitializePrototype,
                  ReleasePrototype);
  RegisterAtExit(
    [](void* record) {
      auto& definition = *static_cast<StartableDefinition*>(record);
      DropPrototype(definition);
      ReleaseStaticId(&definition._id);
    },
    &s_prototypeDefinition);
  return true;
}();

// The component implements one interface, named once all three records are made.
constexpr Id kComponentInterfaces[] = {KaleidonErrorInterface::kId};
const Bool s_interfaceLinked = (s_component._interfaces = kComponentInterfaces, s_component._interfaceCount = 1, true);

} // namespace

Result<ClassObject*> CreateKaleidonErrorClass(const SourceLocation& location, const Id& id)
{
  return CreateComponentClass(location, id, s_component, kObjectHeaderLocation, GetDeclaredErrorObjectClass);
}

} // namespace yarbo
