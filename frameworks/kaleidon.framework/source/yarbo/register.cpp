// The Kaleidon framework's `register` file: the family's declarations (interfaces, registries,
// values and classes) in the order of the interfaces, then the framework record, then the lazy
// holders of the registries' element types.
#include "yarbo/definitions.h"
#include "yarbo/kaleidon_commandbuffer.h"
#include "yarbo/kaleidon_commandlist.h"
#include "yarbo/kaleidon_error.h"
#include "yarbo/kaleidon_framework.h"
#include "yarbo/kaleidon_illumination_stereo_types.h"
#include "yarbo/kaleidon_interfaces.h"
#include "yarbo/kaleidon_method_lists.h"
#include "yarbo/kaleidon_object_base.h"
#include "yarbo/kaleidon_programfactory.h"
#include "yarbo/kaleidon_projection.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kaleidon_types.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/record_statics.h"

namespace yarbo {
ModuleRecord g_kaleidonFramework;
}

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

// A declaration of `kind` under `id`, pushed onto the framework's list.
#define YARBO_DECLARATION(record, kind, id)                                                                            \
  [[maybe_unused]] const ::yarbo::Bool record##Declared = (::yarbo::Declare(record, kind, id, s_sourceFile), true);
// The declaration of interface `Name` under "net.yarbo.kaleidon.interface." `idName`, with one
// base declaration or a base list.
#define YARBO_INTERFACE_DECLARATION(Name, idName, flags, bases, names)                                                 \
  InterfaceDeclaration g_##Name##Declaration;                                                                          \
  namespace {                                                                                                          \
  [[maybe_unused]] const Bool s_##Name##Declared =                                                                     \
    (DeclareInterface(g_##Name##Declaration, "net.yarbo.kaleidon.interface." idName, s_sourceFile, flags, bases,       \
                      names, "yarbo." #Name),                                                                          \
     true);                                                                                                            \
  }
// An interface with its own method list in kaleidon_method_lists.h.
#define YARBO_LISTED_INTERFACE_DECLARATION(Name, idName, bases)                                                        \
  YARBO_INTERFACE_DECLARATION(Name, idName, kInterfaceFlags, bases,                                                    \
                              MethodNameText<kaleidon_methods::k##Name##Methods>.data())
// The list of two bases of interface `Name`, `s_<Name>Bases`, filled just before its declaration;
// the entry after them stays null.
#define YARBO_INTERFACE_BASES(Name, first, second)                                                                     \
  namespace {                                                                                                          \
  const InterfaceDeclaration* s_##Name##Bases[3];                                                                      \
  [[maybe_unused]] const Bool s_##Name##BasesFilled =                                                                  \
    (s_##Name##Bases[0] = &first, s_##Name##Bases[1] = &second, true);                                                 \
  }
#define YARBO_REGISTRY_DECLARATION(name, id)                                                                           \
  ::yarbo::DeclarationRecord s_##name##Declaration;                                                                    \
  YARBO_DECLARATION(s_##name##Declaration, ::yarbo::RECORD_REGISTRY, id)

namespace yarbo {
namespace {
constexpr UInt32 kInterfaceFlags = 0x30000000;
// The flags with which the host declares `ErrorInterface` and each of its error interfaces.
constexpr UInt32 kErrorInterfaceFlags = 0x50000000;
} // namespace

// ---- Interface declarations of KaleidonInterface, KaleidonContextInterface,
//      KaleidonDeleteListInterface, KaleidonSelectorTestInterface --------------------------
YARBO_INTERFACE_BASES(KaleidonInterface, g_ObserverObjectInterfaceDeclaration,
                      g_DataDictionaryObjectInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonInterface, "kaleidon", s_KaleidonInterfaceBases)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonContextInterface, "kaleidoncontext", &g_ObjectInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonDeleteListInterface, "kaleidondeletelist", &g_ObjectInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonSelectorTestInterface, "kaleidonselectortest", &g_ObjectInterfaceDeclaration)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonclasses, KALEIDON_REGISTRY_KALEIDONCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidoncontextclasses, KALEIDON_REGISTRY_KALEIDONCONTEXTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonselectortestclasses, KALEIDON_REGISTRY_KALEIDONSELECTORTESTCLASSES)
} // namespace

// ---- Interface declarations of KaleidonAtomicCounterInterface,
//      KaleidonAtomicCounterCacheItemInterface, KaleidonCameraObjectInterface -----------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonAtomicCounterInterface, "kaleidonatomiccounter",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonAtomicCounterCacheItemInterface, "kaleidonatomiccountercacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCameraObjectInterface, "kaleidoncameraobject", &g_ObjectInterfaceDeclaration)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidoncameraclasses, KALEIDON_REGISTRY_KALEIDONCAMERACLASSES)
} // namespace

// ---- Interface declarations of KaleidonCommandBufferInterface and its cache item -----------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCommandBufferInterface, "kaleidoncommandbuffer",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCommandBufferCacheItemInterface, "kaleidoncommandbuffercacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
namespace {
DeclarationRecord s_framebufferLoadOpDeclaration;
YARBO_DECLARATION(s_framebufferLoadOpDeclaration, RECORD_VALUE, MakeId("net.yarbo.kaleidon.framebufferloadop"))
} // namespace

// ---- Interface declarations of KaleidonCommandListInterface, KaleidonDrawPassInterface ------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCommandListInterface, "kaleidoncommandlist",
                                   &g_KaleidonCommandBufferInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonDrawPassInterface, "kaleidondrawpass", &g_ObjectInterfaceDeclaration)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidondrawpassclasses, KALEIDON_REGISTRY_KALEIDONDRAWPASSCLASSES)
DeclarationRecord s_drawPassBaseClassDeclaration;
YARBO_DECLARATION(s_drawPassBaseClassDeclaration, RECORD_CLASS, MakeId("net.yarbo.kaleidon.drawpassclass.base"))
} // namespace

// ---- Interface declaration of KaleidonErrorInterface ----------------------------------------
YARBO_INTERFACE_DECLARATION(KaleidonErrorInterface, "kaleidonerror", kErrorInterfaceFlags, &g_ErrorInterfaceDeclaration,
                            KaleidonErrorInterface::kMethodNames)
DeclarationRecord g_KaleidonErrorDeclaration;
namespace {
YARBO_DECLARATION(g_KaleidonErrorDeclaration, RECORD_VALUE, MakeId("net.yarbo.kaleidon.error.kaleidon"))
} // namespace

// ---- Interface declarations of the framebuffer, its target set and cache item, the
//      illumination model and its cache item --------------------------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonFramebufferInterface, "kaleidonframebuffer",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonFramebufferTargetSetInterface, "kaleidonframebuffertargetset",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonFramebufferCacheItemInterface, "kaleidonframebuffercacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonIlluminationModelInterface, "kaleidonilluminationmodel",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_INTERFACE_BASES(KaleidonIlluminationModelCacheItemInterface, g_DataDictionaryObjectInterfaceDeclaration,
                      g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonIlluminationModelCacheItemInterface, "kaleidonilluminationmodelcacheitem",
                                   s_KaleidonIlluminationModelCacheItemInterfaceBases)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonilluminationmodelclasses, KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonilluminationmodelcacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONILLUMINATIONMODELCACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declarations of KaleidonLightInterface and its cache item --------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonLightInterface, "kaleidonlight", &g_ObjectInterfaceDeclaration)
YARBO_INTERFACE_BASES(KaleidonLightCacheItemInterface, g_DataDictionaryObjectInterfaceDeclaration,
                      g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonLightCacheItemInterface, "kaleidonlightcacheitem",
                                   s_KaleidonLightCacheItemInterfaceBases)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonlightclasses, KALEIDON_REGISTRY_KALEIDONLIGHTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonlightcacheitemcomponents, KALEIDON_REGISTRY_KALEIDONLIGHTCACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declaration of KaleidonLightSetInterface -------------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonLightSetInterface, "kaleidonlightset", &g_ObjectInterfaceDeclaration)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonlightletclasses, KALEIDON_REGISTRY_KALEIDONLIGHTLETCLASSES)
} // namespace

// ---- Interface declarations of the object base and its cache item, the post effect and its
//      cache item ----------------------------------------------------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonObjectBaseInterface, "kaleidonbaseobject", &g_ObjectInterfaceDeclaration)
// The cache item's methods are the object base's: both point to one list.
YARBO_INTERFACE_DECLARATION(KaleidonObjectBaseCacheItemInterface, "kaleidonbaseobjectcacheitem", kInterfaceFlags,
                            &g_ObjectInterfaceDeclaration,
                            MethodNameText<kaleidon_methods::kKaleidonObjectBaseInterfaceMethods>.data())
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonPostEffectInterface, "kaleidonposteffect",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_INTERFACE_BASES(KaleidonPostEffectCacheItemInterface, g_DataDictionaryObjectInterfaceDeclaration,
                      g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonPostEffectCacheItemInterface, "kaleidonposteffectcacheitem",
                                   s_KaleidonPostEffectCacheItemInterfaceBases)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonposteffectclasses, KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonposteffectcacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declarations of the program factory, its cache item and the projection -------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonProgramFactoryInterface, "kaleidonprogramfactory",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonProgramFactoryCacheItemInterface, "kaleidonprogramfactorycacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_INTERFACE_DECLARATION(KaleidonProjectionInterface, "kaleidonprojection", kInterfaceFlags,
                            &g_ObjectInterfaceDeclaration, KaleidonProjectionInterface::kMethodNames)
DeclarationRecord g_KaleidonProjectionClassesRegistryDeclaration;
namespace {
YARBO_DECLARATION(g_KaleidonProjectionClassesRegistryDeclaration, RECORD_REGISTRY,
                  KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES)
} // namespace

// ---- Interface declaration of KaleidonRedrawHandlerInterface --------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonRedrawHandlerInterface, "kaleidonredrawhandler",
                                   &g_ObserverObjectInterfaceDeclaration)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonredrawhandlerclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHANDLERCLASSES)
} // namespace

// ---- Interface declaration of KaleidonRedrawHelperInterface ---------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonRedrawHelperInterface, "kaleidonredrawhelper", &g_ObjectInterfaceDeclaration)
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
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonStateObjectInterface, "kaleidonstateobject",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonStateObjectCacheItemInterface, "kaleidonstateobjectcacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonStereoModeInterface, "kaleidonstereomode",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_INTERFACE_BASES(KaleidonStereoModeCacheItemInterface, g_DataDictionaryObjectInterfaceDeclaration,
                      g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonStereoModeCacheItemInterface, "kaleidonstereomodecacheitem",
                                   s_KaleidonStereoModeCacheItemInterfaceBases)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonstereomodeclasses, KALEIDON_REGISTRY_KALEIDONSTEREOMODECLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonstereomodecacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONSTEREOMODECACHEITEMCOMPONENTS)
} // namespace

// ---- Interface declarations of the texture, its cache item, the texture sampler and its
//      cache item ----------------------------------------------------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonTextureInterface, "kaleidontexture",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonTextureCacheItemInterface, "kaleidontexturecacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonTextureSamplerInterface, "kaleidontexturesampler",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonTextureSamplerCacheItemInterface, "kaleidontexturesamplercacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
DeclarationRecord g_FramebufferTextureHandleDeclaration;
DeclarationRecord g_KaleidonFinishedNotificationDataDeclaration;
namespace {
YARBO_DECLARATION(g_FramebufferTextureHandleDeclaration, RECORD_VALUE,
                  MakeId("net.yarbo.kaleidon.framebuffertexturehandle"))
YARBO_DECLARATION(g_KaleidonFinishedNotificationDataDeclaration, RECORD_VALUE,
                  MakeId("net.yarbo.kaleidon.kaleidonfinishednotificationdata"))
} // namespace

// ---- Interface declaration of KaleidonUnitTestInterface -------------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonUnitTestInterface, "kaleidonunittest", &g_ObjectInterfaceDeclaration)
namespace {
YARBO_REGISTRY_DECLARATION(kaleidonunittesttestclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTTESTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonunittestspeedclasses, KALEIDON_REGISTRY_KALEIDONUNITTESTSPEEDCLASSES)
} // namespace

// ---- Interface declarations of the vertex attribute layout cache item, the vertex attribute
//      set and its cache item, the vertex buffer and its cache item, and the cache -----------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonVertexAttributeLayoutCacheItemInterface,
                                   "kaleidonvertexattributelayoutcacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonVertexAttributeSetInterface, "kaleidonvertexattributeset",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonVertexAttributeSetCacheItemInterface, "kaleidonvertexattributesetcacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonVertexbufferInterface, "kaleidonvertexbuffer",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonVertexbufferCacheItemInterface, "kaleidonvertexbuffercacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCacheInterface, "kaleidoncache", &g_ObjectInterfaceDeclaration)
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
