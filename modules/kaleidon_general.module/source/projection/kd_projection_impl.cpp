// The default projection class "net.yarbo.kaleidon.class.defaultprojection": its component, its
// entry in "net.yarbo.kaleidon.registry.kaleidonprojectionclasses", and the element type of that
// registry, which the module holds.
#include "classes/kd_class_entry.h"
#include "classes/kd_module.h"
#include "kd_default_projection.h"
#include "yarbo/kaleidon_projection.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

HeaderUseRecord s_projectionUses[1];
const Bool s_usesRecorded = (DeclareKaleidonProjectionUses(s_projectionUses, s_sourceFile), true);

constexpr Id kDefaultProjectionClassId = MakeId("net.yarbo.kaleidon.class.defaultprojection");

// Where the projection class is made and refused, in the host's own terms.
constexpr ClassEntryLocations kProjectionClassLocations = {
  {"frameworks/core.framework/source/yarbo/module.h", 579, 0},
  {"frameworks/core.framework/source/yarbo/objectbase.h", 2579, 0},
  {"frameworks/core.framework/source/yarbo/datatype.h", 1196, 0},
};

Registry* ProjectionClassesRegistry()
{
  return static_cast<Registry*>(g_KaleidonProjectionClassesRegistryDeclaration._value);
}

// ---- The component, the registry entry, then the link to the component's interface ----------
ComponentDefinition s_component;
const Bool s_componentDefined =
  (DefineComponent(s_component, kDefaultProjectionClassId, s_sourceFile, sizeof(DefaultProjectionImpl),
                   alignof(DefaultProjectionImpl), kDefaultProjectionComponentFlags, MakeDefaultProjectionCallbacks()),
   true);

// A finalised class of the component, with one reference.
Result<ClassObject*> CreateDefaultProjectionClass(const SourceLocation& location, const Id& id)
{
  return CreateComponentClass(location, id, s_component, kProjectionClassLocations._outOfMemory);
}

// Enters the class into "net.yarbo.registry.classes" and the projection registry; when the
// projection registry refuses it, the class-registry entry is taken back as well.
Result<void> RegisterDefaultProjectionClassEntry(StartableDefinition& entry)
{
  return RegisterClassEntry(static_cast<RegistryEntryDefinition&>(entry), ProjectionClassesRegistry(),
                            GetKaleidonProjectionClassesEntryType, kProjectionClassLocations);
}

Result<void> UnregisterDefaultProjectionClassEntry(StartableDefinition& entry)
{
  UnregisterClassEntry(static_cast<RegistryEntryDefinition&>(entry), ProjectionClassesRegistry());
  return Ok();
}

RegistryEntryDefinition s_entry;
const Bool s_entryDefined = [] {
  DefineStartable(s_entry, RECORD_CLASS, kDefaultProjectionClassId, s_sourceFile, RegisterDefaultProjectionClassEntry,
                  UnregisterDefaultProjectionClassEntry);
  s_entry._creator = reinterpret_cast<void*>(static_cast<ClassCreator>(CreateDefaultProjectionClass));
  s_entry._registryId = KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES;
  RegisterAtExit(ReleaseClassEntry, &s_entry);
  return true;
}();

constexpr Id kComponentInterfaces[] = {KaleidonProjectionInterface::kId};
const Bool s_interfaceLinked = (s_component._interfaces = kComponentInterfaces, s_component._interfaceCount = 1, true);

} // namespace

YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonProjectionClassesEntryType, g_kaleidonGeneralModule,
                           CreateClassReferenceElementType)

} // namespace yarbo
