// The registration of the family's registries and reference types: the definitions that the
// Kaleidon framework's and the private framework's declarations resolve to. Written by hand; it
// stands where the layout puts a module's generated registration, and its source-file record
// carries the generated-registration flag as a generated one would. Reference-type
// definitions stand between the registry definitions in the order of the interfaces. They run
// before the frameworks' `register` files, so each copies the kind and identifier of a still
// empty declaration: the declaration record it points to is what binds it.
#include "classes/kd_module.h"
#include "yarbo/definitions.h"
#include "yarbo/kaleidon_illumination_stereo_types.h"
#include "yarbo/kaleidon_interfaces.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/kd_private_framework.h"
#include "yarbo/record_statics.h"

// Fills this source file's definition list as a side effect of static initialisation. Each macro
// use below makes one static definition object and a `Bool` whose initialiser hands that object,
// together with `s_sourceFile`, to the matching define function; the comma expression then yields
// true, so the `Bool` carries no result and exists only to make the call run. Statics of one file
// are initialised from top to bottom, so the order of the lines is the order in which the
// definitions are appended. The record stands first because the definitions that follow attach
// themselves to it.
YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, yarbo::SOURCE_FLAG_GENERATED_REGISTRATION)

// One definition of registry `name` (after "net.yarbo.kaleidon.registry."), appended to this
// file's list with its element-type accessor.
#define YARBO_REGISTRY_DEFINITION(name, id, accessor)                                                                  \
  ::yarbo::RegistryDefinition s_##name##Definition;                                                                    \
  [[maybe_unused]] const ::yarbo::Bool s_##name##Defined =                                                             \
    (::yarbo::DefineRegistryRecord(s_##name##Definition, id, s_sourceFile, accessor), true);

// The reference type `yarbo::<reference>` of interface `Name`, appended to this file's list.
#define YARBO_REFERENCE_TYPE_DEFINITION(Name, reference)                                                               \
  ::yarbo::ReferenceTypeDefinition s_##reference##Definition;                                                          \
  [[maybe_unused]] const ::yarbo::Bool s_##reference##Defined =                                                        \
    (::yarbo::DefineReferenceType(s_##reference##Definition, ::yarbo::g_##Name##Declaration, s_sourceFile,             \
                                  "yarbo::" #reference),                                                               \
     true);

namespace yarbo {
namespace {

// The second argument names the statics and is also turned into the type's name: this line makes
// `s_KaleidonRefDefinition` from `g_KaleidonInterfaceDeclaration` and the string
// "yarbo::KaleidonRef". A misspelt interface does not compile, but a misspelt reference name does,
// since it is only pasted and quoted; it must be spelled as the type is, which need not end in
// `Ref` (`KaleidonError`). Registry lines take their statics from the registry name instead, so
// each name can stand here once, while several registries may share an accessor, as the four
// cache-item component registries do. There, only the identifier constant selects the registry;
// the first argument is just a label.
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonInterface, KaleidonRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonContextInterface, KaleidonContextRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonDeleteListInterface, KaleidonDeleteListRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonSelectorTestInterface, KaleidonSelectorTestRef)
YARBO_REGISTRY_DEFINITION(kaleidonclasses, KALEIDON_REGISTRY_KALEIDONCLASSES, GetKaleidonClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidoncontextclasses, KALEIDON_REGISTRY_KALEIDONCONTEXTCLASSES,
                          GetKaleidonContextClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonselectortestclasses, KALEIDON_REGISTRY_KALEIDONSELECTORTESTCLASSES,
                          GetKaleidonSelectorTestClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonAtomicCounterInterface, KaleidonAtomicCounterRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonAtomicCounterCacheItemInterface, KaleidonAtomicCounterCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonCameraObjectInterface, KaleidonCameraObjectRef)
YARBO_REGISTRY_DEFINITION(kaleidoncameraclasses, KALEIDON_REGISTRY_KALEIDONCAMERACLASSES,
                          GetKaleidonCameraClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonCommandBufferInterface, KaleidonCommandBufferRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonCommandBufferCacheItemInterface, KaleidonCommandBufferCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonCommandListInterface, KaleidonCommandListRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonDrawPassInterface, KaleidonDrawPassRef)
YARBO_REGISTRY_DEFINITION(kaleidondrawpassclasses, KALEIDON_REGISTRY_KALEIDONDRAWPASSCLASSES,
                          GetKaleidonDrawPassClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonErrorInterface, KaleidonError)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonFramebufferInterface, KaleidonFramebufferRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonFramebufferTargetSetInterface, KaleidonFramebufferTargetSetRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonFramebufferCacheItemInterface, KaleidonFramebufferCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonIlluminationModelInterface, KaleidonIlluminationModelRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonIlluminationModelCacheItemInterface, KaleidonIlluminationModelCacheItemRef)
YARBO_REGISTRY_DEFINITION(kaleidonilluminationmodelclasses, KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCLASSES,
                          GetKaleidonIlluminationModelClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonilluminationmodelcacheitemcomponents,
                          KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonLightInterface, KaleidonLightRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonLightCacheItemInterface, KaleidonLightCacheItemRef)
YARBO_REGISTRY_DEFINITION(kaleidonlightclasses, KALEIDON_REGISTRY_KALEIDONLIGHTCLASSES,
                          GetKaleidonLightClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonlightcacheitemcomponents, KALEIDON_REGISTRY_KALEIDONLIGHTCACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonLightSetInterface, KaleidonLightSetRef)
YARBO_REGISTRY_DEFINITION(kaleidonlightletclasses, KALEIDON_REGISTRY_KALEIDONLIGHTLETCLASSES,
                          GetKaleidonLightletClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonObjectBaseInterface, KaleidonObjectBaseRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonObjectBaseCacheItemInterface, KaleidonObjectBaseCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonPostEffectInterface, KaleidonPostEffectRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonPostEffectCacheItemInterface, KaleidonPostEffectCacheItemRef)
YARBO_REGISTRY_DEFINITION(kaleidonposteffectclasses, KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCLASSES,
                          GetKaleidonPostEffectClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonposteffectcacheitemcomponents,
                          KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonProgramFactoryInterface, KaleidonProgramFactoryRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonProgramFactoryCacheItemInterface, KaleidonProgramFactoryCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonProjectionInterface, KaleidonProjectionRef)
YARBO_REGISTRY_DEFINITION(kaleidonprojectionclasses, KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES,
                          GetKaleidonProjectionClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonRedrawHandlerInterface, KaleidonRedrawHandlerRef)
YARBO_REGISTRY_DEFINITION(kaleidonredrawhandlerclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHANDLERCLASSES,
                          GetKaleidonRedrawHandlerClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonRedrawHelperInterface, KaleidonRedrawHelperRef)
YARBO_REGISTRY_DEFINITION(kaleidonredrawhelperclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHELPERCLASSES,
                          GetKaleidonRedrawHelperClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonStateObjectInterface, KaleidonStateObjectRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonStateObjectCacheItemInterface, KaleidonStateObjectCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonStereoModeInterface, KaleidonStereoModeRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonStereoModeCacheItemInterface, KaleidonStereoModeCacheItemRef)
YARBO_REGISTRY_DEFINITION(kaleidonstereomodeclasses, KALEIDON_REGISTRY_KALEIDONSTEREOMODECLASSES,
                          GetKaleidonStereoModeClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonstereomodecacheitemcomponents,
                          KALEIDON_REGISTRY_KALEIDONSTEREOMODECACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonTextureInterface, KaleidonTextureRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonTextureCacheItemInterface, KaleidonTextureCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonTextureSamplerInterface, KaleidonTextureSamplerRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonTextureSamplerCacheItemInterface, KaleidonTextureSamplerCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonUnitTestInterface, KaleidonUnitTestRef)
YARBO_REGISTRY_DEFINITION(kaleidonunittesttestclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTTESTCLASSES,
                          GetKaleidonUnitTestClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonunittestspeedclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTSPEEDCLASSES,
                          GetKaleidonUnitTestClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonVertexAttributeLayoutCacheItemInterface,
                                KaleidonVertexAttributeLayoutCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonVertexAttributeSetInterface, KaleidonVertexAttributeSetRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonVertexAttributeSetCacheItemInterface, KaleidonVertexAttributeSetCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonVertexbufferInterface, KaleidonVertexbufferRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonVertexbufferCacheItemInterface, KaleidonVertexbufferCacheItemRef)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonCacheInterface, KaleidonCacheRef)
YARBO_REGISTRY_DEFINITION(kaleidoncacheclasses, KALEIDON_REGISTRY_KALEIDONCACHECLASSES,
                          GetKaleidonCacheClassesEntryType)
YARBO_REFERENCE_TYPE_DEFINITION(KaleidonNoiseInterface, KaleidonNoiseRef)
YARBO_REGISTRY_DEFINITION(kaleidonnoiseclasses, KALEIDON_REGISTRY_KALEIDONNOISECLASSES,
                          GetKaleidonNoiseClassesEntryType)

} // namespace
} // namespace yarbo
