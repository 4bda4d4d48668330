// The Kaleidon family's 21 registries: their identifiers, the accessors of their element types
// and the declarations that modules enter entries through.
//
// Every registry exists as a declaration (20 in the Kaleidon framework's `register`, the noise
// registry in the private framework's first `register`) and as a definition in the module's
// `interface_registration`, which carries the element-type accessor. An accessor fills its lazy
// holder on first use and returns it; the type read from the holder is null while its creation
// fails. Class registries hold class references, the four cache-item component registries hold
// component descriptors.
//
//   DataType type = GetKaleidonProjectionClassesEntryType()._type;
//   auto* registry = static_cast<Registry*>(g_KaleidonProjectionClassesRegistryDeclaration._value);
//   RegistryInterface::InsertEntry(registry, classId, type, &classReference);
#pragma once

#include "yarbo/datatype.h"
#include "yarbo/id.h"
#include "yarbo/records.h"

namespace yarbo {

#define YARBO_KALEIDON_REGISTRY_ID(name) MakeId("net.yarbo.kaleidon.registry." name)

inline constexpr Id KALEIDON_REGISTRY_KALEIDONCLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidonclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONCONTEXTCLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidoncontextclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONSELECTORTESTCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonselectortestclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONCAMERACLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidoncameraclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONDRAWPASSCLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidondrawpassclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonilluminationmodelclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCACHEITEMCOMPONENTS =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonilluminationmodelcacheitemcomponents");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONLIGHTCLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidonlightclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONLIGHTCACHEITEMCOMPONENTS =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonlightcacheitemcomponents");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONLIGHTLETCLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidonlightletclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonposteffectclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCACHEITEMCOMPONENTS =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonposteffectcacheitemcomponents");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonprojectionclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONREDRAWHANDLERCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonredrawhandlerclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONREDRAWHELPERCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonredrawhelperclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONSTEREOMODECLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonstereomodeclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONSTEREOMODECACHEITEMCOMPONENTS =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonstereomodecacheitemcomponents");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONUNITTESTTESTCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonunittesttestclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONUNITTESTSPEEDCLASSES =
  YARBO_KALEIDON_REGISTRY_ID("kaleidonunittestspeedclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONCACHECLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidoncacheclasses");
inline constexpr Id KALEIDON_REGISTRY_KALEIDONNOISECLASSES = YARBO_KALEIDON_REGISTRY_ID("kaleidonnoiseclasses");

#undef YARBO_KALEIDON_REGISTRY_ID

// Element-type accessors. The holders of the noise and projection accessors belong to the
// module (the noise and projection source files define them); the others to the framework.
LazyDataTypeHolder& GetKaleidonClassesEntryType();
LazyDataTypeHolder& GetKaleidonContextClassesEntryType();
LazyDataTypeHolder& GetKaleidonSelectorTestClassesEntryType();
LazyDataTypeHolder& GetKaleidonCameraClassesEntryType();
LazyDataTypeHolder& GetKaleidonDrawPassClassesEntryType();
LazyDataTypeHolder& GetKaleidonIlluminationModelClassesEntryType();
LazyDataTypeHolder& GetKaleidonCacheItemComponentsEntryType(); // the four component registries
LazyDataTypeHolder& GetKaleidonLightClassesEntryType();
LazyDataTypeHolder& GetKaleidonLightletClassesEntryType();
LazyDataTypeHolder& GetKaleidonPostEffectClassesEntryType();
LazyDataTypeHolder& GetKaleidonProjectionClassesEntryType();
LazyDataTypeHolder& GetKaleidonRedrawHandlerClassesEntryType();
LazyDataTypeHolder& GetKaleidonRedrawHelperClassesEntryType();
LazyDataTypeHolder& GetKaleidonStereoModeClassesEntryType();
LazyDataTypeHolder& GetKaleidonUnitTestClassesEntryType(); // both unit-test registries
LazyDataTypeHolder& GetKaleidonCacheClassesEntryType();
LazyDataTypeHolder& GetKaleidonNoiseClassesEntryType();

// Creators of the element types: the host's class-reference type for class registries, its
// component-descriptor type for component registries; null when the host supplies none.
const DataTypeRecord* CreateClassReferenceElementType();
const DataTypeRecord* CreateComponentDescriptorElementType();

// The declaration of "net.yarbo.kaleidon.registry.kaleidonprojectionclasses"; its value word
// holds the registry once the host has resolved it.
extern DeclarationRecord g_KaleidonProjectionClassesRegistryDeclaration;

} // namespace yarbo
