// The Kaleidon framework's `register` file: the family's declarations (interfaces, registries,
// values and classes) in the order of the interfaces, then the framework record, then the lazy
// holders of the registries' element types.
#include "yarbo/definitions.h"
#include "yarbo/kaleidon_commandbuffer.h"
#include "yarbo/kaleidon_commandlist.h"
#include "yarbo/kaleidon_error.h"
#include "yarbo/kaleidon_framework.h"
#include "yarbo/kaleidon_illumination_stereo_types.h"
#include "yarbo/kaleidon_object_base.h"
#include "yarbo/kaleidon_programfactory.h"
#include "yarbo/kaleidon_projection.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kaleidon_types.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/object_interface.h"
#include "yarbo/record_statics.h"

namespace yarbo {
ModuleRecord g_kaleidonFramework;
}

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

// A declaration of `kind` under `id`, pushed onto the framework's list.
#define YARBO_DECLARATION(record, kind, id)                                                                            \
  [[maybe_unused]] const ::yarbo::Bool record##Declared = (::yarbo::Declare(record, kind, id, s_sourceFile), true);
#define YARBO_REGISTRY_DECLARATION(name, id)                                                                           \
  ::yarbo::DeclarationRecord s_##name##Declaration;                                                                    \
  YARBO_DECLARATION(s_##name##Declaration, ::yarbo::RECORD_REGISTRY, id)

namespace yarbo {

// ---- Interface declarations of KaleidonInterface, KaleidonContextInterface,
//      KaleidonDeleteListInterface, KaleidonSelectorTestInterface --------------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonclasses, KALEIDON_REGISTRY_KALEIDONCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidoncontextclasses, KALEIDON_REGISTRY_KALEIDONCONTEXTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonselectortestclasses, KALEIDON_REGISTRY_KALEIDONSELECTORTESTCLASSES)
} // namespace

// ---- Interface declarations of KaleidonAtomicCounterInterface,
//      KaleidonAtomicCounterCacheItemInterface, KaleidonCameraObjectInterface -----------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidoncameraclasses, KALEIDON_REGISTRY_KALEIDONCAMERACLASSES)
} // namespace

// ---- Interface declarations of KaleidonCommandBufferInterface and its cache item -----------
InterfaceDeclaration g_KaleidonCommandBufferInterfaceDeclaration;
InterfaceDeclaration g_KaleidonCommandBufferCacheItemInterfaceDeclaration;
namespace {
DeclarationRecord s_framebufferLoadOpDeclaration;
YARBO_DECLARATION(s_framebufferLoadOpDeclaration, RECORD_VALUE, MakeId("net.yarbo.kaleidon.framebufferloadop"))
} // namespace

// ---- Interface declarations of KaleidonCommandListInterface, KaleidonDrawPassInterface ------
InterfaceDeclaration g_KaleidonCommandListInterfaceDeclaration;
namespace {
YARBO_REGISTRY_DECLARATION(kaleidondrawpassclasses, KALEIDON_REGISTRY_KALEIDONDRAWPASSCLASSES)
DeclarationRecord s_drawPassBaseClassDeclaration;
YARBO_DECLARATION(s_drawPassBaseClassDeclaration, RECORD_CLASS, MakeId("net.yarbo.kaleidon.drawpassclass.base"))
} // namespace

// ---- Interface declaration of KaleidonErrorInterface ----------------------------------------
InterfaceDeclaration g_KaleidonErrorInterfaceDeclaration;
DeclarationRecord g_KaleidonErrorDeclaration;
namespace {
YARBO_DECLARATION(g_KaleidonErrorDeclaration, RECORD_VALUE, MakeId("net.yarbo.kaleidon.error.kaleidon"))
} // namespace

// ---- Interface declarations of the framebuffer, its target set and cache item, the
//      illumination model and its cache item --------------------------------------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonilluminationmodelclasses, KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonilluminationmodelcacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declarations of KaleidonLightInterface and its cache item --------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonlightclasses, KALEIDON_REGISTRY_KALEIDONLIGHTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonlightcacheitemcomponents, KALEIDON_REGISTRY_KALEIDONLIGHTCACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declaration of KaleidonLightSetInterface -------------------------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonlightletclasses, KALEIDON_REGISTRY_KALEIDONLIGHTLETCLASSES)
} // namespace

// ---- Interface declarations of the object base and its cache item, the post effect and its
//      cache item ----------------------------------------------------------------------------
InterfaceDeclaration g_KaleidonObjectBaseInterfaceDeclaration;
InterfaceDeclaration g_KaleidonObjectBaseCacheItemInterfaceDeclaration;
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonposteffectclasses, KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonposteffectcacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declarations of the program factory, its cache item and the projection -------
InterfaceDeclaration g_KaleidonProgramFactoryInterfaceDeclaration;
InterfaceDeclaration g_KaleidonProgramFactoryCacheItemInterfaceDeclaration;
InterfaceDeclaration g_KaleidonProjectionInterfaceDeclaration;
DeclarationRecord g_KaleidonProjectionClassesRegistryDeclaration;
namespace {
constexpr Id kProjectionInterfaceBases[] = {ObjectInterface::kId};
const Bool s_projectionInterfaceDeclared = [] {
  InterfaceDeclaration& d = g_KaleidonProjectionInterfaceDeclaration;
  Declare(d, RECORD_INTERFACE, KaleidonProjectionInterface::kId, s_sourceFile, 0x30000000);
  d._methodNames = KaleidonProjectionInterface::kMethodNames;
  d._name = "yarbo.KaleidonProjectionInterface";
  d._bases = kProjectionInterfaceBases;
  d._baseCount = 1;
  d._methodCount = KaleidonProjectionInterface::kSlotCount;
  RegisterAtExit(
    [](void* record) {
      ReleaseStaticId(&static_cast<InterfaceDeclaration*>(record)->_id);
      static_cast<InterfaceDeclaration*>(record)->_value = nullptr;
    },
    &d);
  return true;
}();
YARBO_DECLARATION(g_KaleidonProjectionClassesRegistryDeclaration, RECORD_REGISTRY,
                  KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES)
} // namespace

// ---- Interface declaration of KaleidonRedrawHandlerInterface --------------------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonredrawhandlerclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHANDLERCLASSES)
} // namespace

// ---- Interface declaration of KaleidonRedrawHelperInterface ---------------------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonredrawhelperclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHELPERCLASSES)
DeclarationRecord s_specificationDeclaration;
YARBO_DECLARATION(s_specificationDeclaration, RECORD_VALUE, MakeId("net.yarbo.kaleidon.kaleidonspecification"))
DeclarationRecord s_programFactorySpecificationDeclaration;
YARBO_DECLARATION(s_programFactorySpecificationDeclaration, RECORD_VALUE,
                  MakeId("net.yarbo.kaleidon.kaleidonprogramfactoryspecification"))
} // namespace

// ---- Interface declarations of the state object, its cache item, the stereo mode and its
//      cache item ----------------------------------------------------------------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonstereomodeclasses, KALEIDON_REGISTRY_KALEIDONSTEREOMODECLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonstereomodecacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONSTEREOMODECACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declarations of the texture, its cache item, the texture sampler and its
//      cache item ----------------------------------------------------------------------------
DeclarationRecord g_FramebufferTextureHandleDeclaration;
DeclarationRecord g_KaleidonFinishedNotificationDataDeclaration;
namespace {
YARBO_DECLARATION(g_FramebufferTextureHandleDeclaration, RECORD_VALUE,
                  MakeId("net.yarbo.kaleidon.framebuffertexturehandle"))
YARBO_DECLARATION(g_KaleidonFinishedNotificationDataDeclaration, RECORD_VALUE,
                  MakeId("net.yarbo.kaleidon.kaleidonfinishednotificationdata"))
} // namespace

// ---- Interface declaration of KaleidonUnitTestInterface -------------------------------------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonunittesttestclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTTESTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonunittestspeedclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTSPEEDCLASSES)
} // namespace

// ---- Interface declarations of the vertex attribute layout cache item, the vertex attribute
//      set and its cache item, the vertex buffer and its cache item, and the cache -----------
namespace {
YARBO_REGISTRY_DECLARATION(kaleidoncacheclasses, KALEIDON_REGISTRY_KALEIDONCACHECLASSES)
} // namespace

// ---- The framework record ----------------------------------------------------------------
namespace {
constinit Id s_dependencies[] = {
  MakeId("net.yarbo.core.framework"),
  MakeId("net.yarbo.image.framework"),
  MakeId("net.yarbo.math.framework"),
};
Bool s_frameworkDeclared;
const Bool s_framework = DeclareModuleOnce(s_frameworkDeclared, g_kaleidonFramework, "net.yarbo.kaleidon.framework",
                                           s_sourceFile, MODULE_FLAG_FRAMEWORK, s_dependencies);
} // namespace

// ---- The static default values of the host's interface glue come here ------------------------

// ---- The element types of the framework's registries ------------------------------------
const DataTypeRecord* CreateClassReferenceElementType()
{
  return DataTypeLibInterface::GetClassReferenceType();
}

const DataTypeRecord* CreateComponentDescriptorElementType()
{
  return DataTypeLibInterface::GetComponentDescriptorType();
}

// The framework's 15 holders, in the order of their first registries.
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonContextClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonSelectorTestClassesEntryType, g_kaleidonFramework,
                           CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonCameraClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonDrawPassClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonIlluminationModelClassesEntryType, g_kaleidonFramework,
                           CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonCacheItemComponentsEntryType, g_kaleidonFramework,
                           CreateComponentDescriptorElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonLightClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonLightletClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonPostEffectClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonRedrawHandlerClassesEntryType, g_kaleidonFramework,
                           CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonRedrawHelperClassesEntryType, g_kaleidonFramework,
                           CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonStereoModeClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonUnitTestClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonCacheClassesEntryType, g_kaleidonFramework, CreateClassReferenceElementType)

} // namespace yarbo
