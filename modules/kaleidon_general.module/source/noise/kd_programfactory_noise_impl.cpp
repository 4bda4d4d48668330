// The noise code generator's component `KaleidonNoiseImpl`, its two classes and their entries in
// "net.yarbo.kaleidon.registry.kaleidonnoiseclasses", and the element type of that registry,
// which the module holds.
#include "classes/kd_module.h"
#include "kd_noise_component.h"
#include "yarbo/kaleidon_object_base.h"
#include "yarbo/kaleidon_programfactory.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kd_private_framework.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

HeaderUseRecord s_objectBaseUses[2];
HeaderUseRecord s_programFactoryUses[2];
HeaderUseRecord s_noiseUses[1];
const Bool s_usesRecorded = (DeclareKaleidonObjectBaseUses(s_objectBaseUses, s_sourceFile),
                             DeclareKaleidonProgramFactoryUses(s_programFactoryUses, s_sourceFile),
                             DeclareKaleidonNoiseUses(s_noiseUses, s_sourceFile), true);

constexpr Id kCompatibilityClassId = MakeId("net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility");
constexpr Id kFutureVersionClassId = MakeId("net.yarbo.kaleidon.kaleidonnoiseclass.future_version");

Registry* NoiseClassesRegistry()
{
  return static_cast<Registry*>(g_KaleidonNoiseClassesRegistryDeclaration._value);
}

Result<void> RegisterNoiseClassEntry(StartableDefinition& entry)
{
  return RegisterClassEntry(static_cast<RegistryEntryDefinition&>(entry), NoiseClassesRegistry(),
                            GetKaleidonNoiseClassesEntryType, kNoiseClassLocations);
}

Result<void> UnregisterNoiseClassEntry(StartableDefinition& entry)
{
  UnregisterClassEntry(static_cast<RegistryEntryDefinition&>(entry), NoiseClassesRegistry());
  return Ok();
}

// The component definition of one class; its interface is linked after both entries.
Bool DefineNoiseComponent(ComponentDefinition& component, const Id& classId, void (*init)(void*))
{
  DefineComponent(component, classId, s_sourceFile, sizeof(KaleidonNoiseImpl), alignof(KaleidonNoiseImpl),
                  kKaleidonNoiseComponentFlags, MakeKaleidonNoiseCallbacks(init));
  component._extra = kKaleidonNoiseComponentExtra;
  return true;
}

Bool DefineNoiseClassEntry(RegistryEntryDefinition& entry, const Id& classId, ClassCreator creator)
{
  DefineStartable(entry, RECORD_CLASS, classId, s_sourceFile, RegisterNoiseClassEntry, UnregisterNoiseClassEntry);
  entry._creator = reinterpret_cast<void*>(creator);
  entry._registryId = KALEIDON_REGISTRY_KALEIDONNOISECLASSES;
  RegisterAtExit(ReleaseClassEntry, &entry);
  return true;
}

// ---- The noise component and classes ------------------------------------------------------
// In this order: the r18_compatibility component definition and its registry entry, the
// future_version component definition and its registry entry, then the link that names
// `KaleidonNoiseInterface` as the one interface of both component definitions.
ComponentDefinition s_compatibilityComponent;
ComponentDefinition s_futureVersionComponent;

// The create callback of the class built from `component`.
template <ComponentDefinition& component>
Result<ClassObject*> CreateNoiseClassObject(const SourceLocation& location, const Id& id)
{
  return CreateComponentClass(location, id, component, kNoiseClassLocations._outOfMemory);
}
constexpr ClassCreator CreateCompatibilityNoiseClassObject = CreateNoiseClassObject<s_compatibilityComponent>;
constexpr ClassCreator CreateFutureVersionNoiseClassObject = CreateNoiseClassObject<s_futureVersionComponent>;

const Bool s_compatibilityComponentDefined =
  DefineNoiseComponent(s_compatibilityComponent, kCompatibilityClassId, SetCompatibilityModeOn);
RegistryEntryDefinition s_compatibilityEntry;
const Bool s_compatibilityEntryDefined =
  DefineNoiseClassEntry(s_compatibilityEntry, kCompatibilityClassId, CreateCompatibilityNoiseClassObject);

const Bool s_futureVersionComponentDefined =
  DefineNoiseComponent(s_futureVersionComponent, kFutureVersionClassId, SetCompatibilityModeOff);
RegistryEntryDefinition s_futureVersionEntry;
const Bool s_futureVersionEntryDefined =
  DefineNoiseClassEntry(s_futureVersionEntry, kFutureVersionClassId, CreateFutureVersionNoiseClassObject);

constexpr Id kNoiseComponentInterfaces[] = {KaleidonNoiseInterface::kId};
const Bool s_noiseInterfaceLinked = [] {
  for (ComponentDefinition* component : {&s_compatibilityComponent, &s_futureVersionComponent})
  {
    component->_interfaces = kNoiseComponentInterfaces;
    component->_interfaceCount = 1;
  }
  return true;
}();

} // namespace

// The element type of the noise registry: the last static of this file.
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonNoiseClassesEntryType, g_kaleidonGeneralModule, CreateClassReferenceElementType)

} // namespace yarbo
