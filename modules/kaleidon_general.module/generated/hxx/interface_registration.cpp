// Generated registration of the family's registries and reference types: the definitions that
// the Kaleidon framework's and the private framework's declarations resolve to. Reference-type
// definitions stand between the registry definitions in the order of the interfaces.
#include "kd_module.h"
#include "yarbo/definitions.h"
#include "yarbo/kaleidon_illumination_stereo_types.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, yarbo::SOURCE_FLAG_GENERATED_REGISTRATION)

// One definition of registry `name` (after "net.yarbo.kaleidon.registry."), appended to this
// file's list with its element-type accessor.
#define YARBO_REGISTRY_DEFINITION(name, id, accessor)                                                                  \
  ::yarbo::RegistryDefinition s_##name##Definition;                                                                    \
  [[maybe_unused]] const ::yarbo::Bool s_##name##Defined =                                                             \
    (::yarbo::DefineRegistryRecord(s_##name##Definition, id, s_sourceFile, accessor), true);

namespace yarbo {
namespace {

// Here the reference-type definitions of KaleidonInterface, KaleidonContextInterface, KaleidonDeleteListInterface,
// KaleidonSelectorTestInterface.
YARBO_REGISTRY_DEFINITION(kaleidonclasses, KALEIDON_REGISTRY_KALEIDONCLASSES, GetKaleidonClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidoncontextclasses, KALEIDON_REGISTRY_KALEIDONCONTEXTCLASSES,
                          GetKaleidonContextClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonselectortestclasses, KALEIDON_REGISTRY_KALEIDONSELECTORTESTCLASSES,
                          GetKaleidonSelectorTestClassesEntryType)
// Here the reference-type definitions of the atomic counter, its cache item and the camera object.
YARBO_REGISTRY_DEFINITION(kaleidoncameraclasses, KALEIDON_REGISTRY_KALEIDONCAMERACLASSES,
                          GetKaleidonCameraClassesEntryType)
// Here the reference-type definitions of the command buffer, its cache item, the command list and the draw pass.
YARBO_REGISTRY_DEFINITION(kaleidondrawpassclasses, KALEIDON_REGISTRY_KALEIDONDRAWPASSCLASSES,
                          GetKaleidonDrawPassClassesEntryType)
// Here the reference-type definitions of the error, the framebuffer, its target set and cache item, the
// illumination model and its cache item.
YARBO_REGISTRY_DEFINITION(kaleidonilluminationmodelclasses, KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCLASSES,
                          GetKaleidonIlluminationModelClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonilluminationmodelcacheitemcomponents,
                          KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
// Here the reference-type definitions of the light and its cache item.
YARBO_REGISTRY_DEFINITION(kaleidonlightclasses, KALEIDON_REGISTRY_KALEIDONLIGHTCLASSES,
                          GetKaleidonLightClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonlightcacheitemcomponents, KALEIDON_REGISTRY_KALEIDONLIGHTCACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
// Here the reference-type definition of the light set.
YARBO_REGISTRY_DEFINITION(kaleidonlightletclasses, KALEIDON_REGISTRY_KALEIDONLIGHTLETCLASSES,
                          GetKaleidonLightletClassesEntryType)
// Here the reference-type definitions of the object base, its cache item, the post effect and its cache item.
YARBO_REGISTRY_DEFINITION(kaleidonposteffectclasses, KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCLASSES,
                          GetKaleidonPostEffectClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonposteffectcacheitemcomponents,
                          KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
// Here the reference-type definitions of the program factory, its cache item and the projection.
YARBO_REGISTRY_DEFINITION(kaleidonprojectionclasses, KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES,
                          GetKaleidonProjectionClassesEntryType)
// Here the reference-type definition of the redraw handler.
YARBO_REGISTRY_DEFINITION(kaleidonredrawhandlerclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHANDLERCLASSES,
                          GetKaleidonRedrawHandlerClassesEntryType)
// Here the reference-type definition of the redraw helper.
YARBO_REGISTRY_DEFINITION(kaleidonredrawhelperclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHELPERCLASSES,
                          GetKaleidonRedrawHelperClassesEntryType)
// Here the reference-type definitions of the state object, its cache item, the stereo mode and its cache item.
YARBO_REGISTRY_DEFINITION(kaleidonstereomodeclasses, KALEIDON_REGISTRY_KALEIDONSTEREOMODECLASSES,
                          GetKaleidonStereoModeClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonstereomodecacheitemcomponents,
                          KALEIDON_REGISTRY_KALEIDONSTEREOMODECACHEITEMCOMPONENTS,
                          GetKaleidonCacheItemComponentsEntryType)
// Here the reference-type definitions of the texture, its cache item, the texture sampler, its cache item and the
// unit test.
YARBO_REGISTRY_DEFINITION(kaleidonunittesttestclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTTESTCLASSES,
                          GetKaleidonUnitTestClassesEntryType)
YARBO_REGISTRY_DEFINITION(kaleidonunittestspeedclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTSPEEDCLASSES,
                          GetKaleidonUnitTestClassesEntryType)
// Here the reference-type definitions of the vertex attribute layout cache item, the vertex attribute set and its
// cache item, the vertex buffer and its cache item, and the cache.
YARBO_REGISTRY_DEFINITION(kaleidoncacheclasses, KALEIDON_REGISTRY_KALEIDONCACHECLASSES,
                          GetKaleidonCacheClassesEntryType)
// Here the reference-type definition of KaleidonNoiseInterface.
YARBO_REGISTRY_DEFINITION(kaleidonnoiseclasses, KALEIDON_REGISTRY_KALEIDONNOISECLASSES,
                          GetKaleidonNoiseClassesEntryType)

} // namespace
} // namespace yarbo
