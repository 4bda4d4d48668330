// The Kaleidon framework's `register` file: the family's declarations (interfaces, registries,
// values and classes) and the post-effect parameter identifiers in the order of the interfaces,
// then the framework record, the static default values of the interface glue, and the lazy
// holders of the registries' element types.
#include <iterator>
#include <utility>

#include "yarbo/definitions.h"
#include "yarbo/hash_map_storage.h"
#include "yarbo/interned_id.h"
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
#include "yarbo/object_interface.h"
#include "yarbo/record_statics.h"

namespace yarbo {
// Builds the framework's record and the declarations attached to it while the module loads. Each
// declaration macro creates a static constant whose initialiser makes the declaring call, and
// initialisers within one file run from top to bottom, so the order of the text is the order of
// the calls. The source-file record comes first because the declarations below refer to it; the
// framework itself is declared after them. Interfaces name their bases by address, so
// KaleidonObjectBaseInterface can serve as a base above the place where it is declared. Parameter
// identifiers, exit callbacks and element types are only registered here, and their work happens
// later.
ModuleRecord g_kaleidonFramework;
}

// Stands at global scope, which is why its arguments are written with `yarbo::`. It has to stay
// below the includes, since the family headers' statics are started by this record, and above the
// first declaration, since each one passes `s_sourceFile` on.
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
// The macros above name this constant before it is defined, which works because a macro body is
// looked up only where it is expanded. Compared with the error flags below, both values share the
// bit 0x10000000; this one adds 0x20000000 and the other adds 0x40000000, so neither can stand in
// for the other.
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
// Expands to two variables: the record `s_kaleidonclassesDeclaration` and the constant
// `s_kaleidonclassesDeclarationDeclared`. The constant exists so that its initialiser calls
// `Declare`; the comma expression then yields true whatever the call did, so its value says
// nothing about success. The name argument becomes part of both variable names and so has to be
// unique within this file.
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
// The macro puts no namespace around what it defines, unlike the interface macro, so the
// surrounding unnamed namespace is what keeps this record private to the file.
YARBO_REGISTRY_DECLARATION(kaleidoncameraclasses, KALEIDON_REGISTRY_KALEIDONCAMERACLASSES)
} // namespace

// ---- Interface declarations of KaleidonCommandBufferInterface and its cache item -----------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCommandBufferInterface, "kaleidoncommandbuffer",
                                   &g_KaleidonObjectBaseInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCommandBufferCacheItemInterface, "kaleidoncommandbuffercacheitem",
                                   &g_KaleidonObjectBaseCacheItemInterfaceDeclaration)
namespace {
// `YARBO_DECLARATION` only registers a record that already exists, so the record is defined on its
// own line first. `YARBO_REGISTRY_DECLARATION` does both steps itself but always uses the registry
// kind, which does not suit a value.
DeclarationRecord s_framebufferLoadOpDeclaration;
// The record is passed by its variable name, and the same name with `Declared` added becomes the
// constant that triggers the call. The macro supplies the closing semicolon, so none is written
// here.
YARBO_DECLARATION(s_framebufferLoadOpDeclaration, RECORD_VALUE, MakeId("net.yarbo.kaleidon.framebufferloadop"))
} // namespace

// ---- Interface declarations of KaleidonCommandListInterface, KaleidonDrawPassInterface ------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonCommandListInterface, "kaleidoncommandlist",
                                   &g_KaleidonCommandBufferInterfaceDeclaration)
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonDrawPassInterface, "kaleidondrawpass", &g_ObjectInterfaceDeclaration)
namespace {
// Only the registry is declared at this point. The type of its entries is supplied separately, by
// the holder `GetKaleidonDrawPassClassesEntryType` at the end of the file.
YARBO_REGISTRY_DECLARATION(kaleidondrawpassclasses, KALEIDON_REGISTRY_KALEIDONDRAWPASSCLASSES)
DeclarationRecord s_drawPassBaseClassDeclaration;
// The one declaration in this file of kind `RECORD_CLASS`. It describes a class that has its own
// identifier, whereas the registry above describes a collection, so the two need separate records
// even though both concern draw passes.
YARBO_DECLARATION(s_drawPassBaseClassDeclaration, RECORD_CLASS, MakeId("net.yarbo.kaleidon.drawpassclass.base"))
} // namespace

// ---- Interface declaration of KaleidonErrorInterface ----------------------------------------
YARBO_INTERFACE_DECLARATION(KaleidonErrorInterface, "kaleidonerror", kErrorInterfaceFlags, &g_ErrorInterfaceDeclaration,
                            KaleidonErrorInterface::kMethodNames)
DeclarationRecord g_KaleidonErrorDeclaration;
namespace {
// The record itself is defined just above, outside the unnamed namespace, so that other source
// files can refer to it by name. Moving the definition in here would give it internal linkage and
// break such references; only the helper constant belongs inside. The error interface and this
// error value are separate declarations with separate identifiers.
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
// Two registries follow the illumination model's interfaces: one for its classes and one for the
// components of its cache item. The same pair appears for lights, post effects and stereo modes,
// and in these four families the cache item interface also has two bases, the data dictionary
// object first and the cache item base second.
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
// The class registry and the component registry hold different kinds of entries: the holders at
// the end of the file give class reference types to the former and a component descriptor type to
// the latter. Swapping the two identifiers would still compile.
YARBO_REGISTRY_DECLARATION(kaleidonlightclasses, KALEIDON_REGISTRY_KALEIDONLIGHTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonlightcacheitemcomponents, KALEIDON_REGISTRY_KALEIDONLIGHTCACHEITEMCOMPONENTS)
} // namespace
// Values the family keeps beside its light interfaces; nothing in this module reads them.
namespace {
// The values rise but leave gaps, for example from 1003 to 1010 and from 1018 to 1020, so a value
// cannot be turned into a position by subtracting 1000. `constinit` guarantees that the table is
// filled without any code running at load, and `maybe_unused` keeps the compiler quiet about the
// missing readers.
[[maybe_unused]] constinit Int32 s_lightValues[] = {
  1000, 1001, 1002, 1003, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1020,
  1021, 1022, 1023, 1024, 1025, 1026, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037,
  1038, 1039, 1040, 1050, 1060, 1100, 1101, 1102, 1103, 1104, 1110, 1111, 1112,
};
// Checked at compile time: the rows above hold 14, 14 and 13 values, which makes 41. Adding or
// dropping a value stops the build until this number is changed too, so an accidental edit of the
// table cannot go unnoticed.
static_assert(std::size(s_lightValues) == 41);
} // namespace

// ---- Interface declaration of KaleidonLightSetInterface -------------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonLightSetInterface, "kaleidonlightset", &g_ObjectInterfaceDeclaration)
namespace {
// The registry is named after lightlets although it follows the light set's interface. It is a
// registry of its own, apart from the light classes declared earlier, and also has its own holder,
// `GetKaleidonLightletClassesEntryType`.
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
// These registries list post effects and the components of their cache items. The parameters of
// the effects are not registry entries; they are plain identifiers, handled by the table that
// follows.
YARBO_REGISTRY_DECLARATION(kaleidonposteffectclasses, KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonposteffectcacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONPOSTEFFECTCACHEITEMCOMPONENTS)
} // namespace

// ---- The identifiers of the post-effect parameters, interned by the host at activation -------
namespace {
// `#name` turns the argument into text and the compiler joins the two adjacent literals, so
// `KALEIDON_POSTEFFECT(fog_color)` becomes "net.yarbo.kaleidon.posteffect.fog_color". The spelling
// of the argument is therefore part of the identifier, and renaming an entry changes the
// identifier the host sees. The macro is removed again right after the table.
#define KALEIDON_POSTEFFECT(name) "net.yarbo.kaleidon.posteffect." #name
// The position of a text here is also the index of its holder and of its pointer in the two arrays
// below. The table has 30 entries; `cel_quantize` is at index 0, the `dof_` group takes 1 to 14
// and `fog_color` is at 15. Inserting an entry in the middle shifts the index of all later ones,
// while appending leaves the existing indices as they are.
constexpr const char* kPostEffectParameters[] = {
  KALEIDON_POSTEFFECT(cel_quantize),
  KALEIDON_POSTEFFECT(dof_focal_length),
  KALEIDON_POSTEFFECT(dof_fstop),
  KALEIDON_POSTEFFECT(dof_focus_distance),
  KALEIDON_POSTEFFECT(dof_camera_lens_scale),
  KALEIDON_POSTEFFECT(dof_max_radius),
  KALEIDON_POSTEFFECT(dof_vignetting_intensity),
  KALEIDON_POSTEFFECT(dof_vignetting_offset),
  KALEIDON_POSTEFFECT(dof_diaphragm_enabled),
  KALEIDON_POSTEFFECT(dof_diaphragm_aperture_blades),
  KALEIDON_POSTEFFECT(dof_diaphragm_shape_orientation),
  KALEIDON_POSTEFFECT(dof_diaphragm_shape_bias),
  KALEIDON_POSTEFFECT(dof_diaphragm_shape_anisotropy),
  KALEIDON_POSTEFFECT(dof_per_transp_layer),
  KALEIDON_POSTEFFECT(dof_fast_antialias),
  KALEIDON_POSTEFFECT(fog_color),
  KALEIDON_POSTEFFECT(fog_falloff),
  KALEIDON_POSTEFFECT(fog_linear_falloff),
  KALEIDON_POSTEFFECT(fog_affect_background),
  KALEIDON_POSTEFFECT(colorconvert_profile_convert),
  KALEIDON_POSTEFFECT(colorconvert_srgb_linear_to_srgb),
  KALEIDON_POSTEFFECT(dither_apply_inverse_srgb),
  KALEIDON_POSTEFFECT(bitmapoverlay_filename),
  KALEIDON_POSTEFFECT(bitmapoverlay_strength),
  KALEIDON_POSTEFFECT(whitebalance_enable),
  KALEIDON_POSTEFFECT(whitebalance_temperature),
  KALEIDON_POSTEFFECT(whitebalance_linear_workflow),
  KALEIDON_POSTEFFECT(ztl_session_data),
  KALEIDON_POSTEFFECT(ztl_frame_number),
  KALEIDON_POSTEFFECT(ztl_strength),
};
#undef KALEIDON_POSTEFFECT
// Derived from the table, currently 30, so a new text automatically enlarges both arrays and the
// registration loop. Writing the number by hand would let the three arrays drift apart.
constexpr Int kPostEffectParameterCount = std::size(kPostEffectParameters);
// Static storage is zeroed before any initialiser runs, so each pointer starts as null. Code that
// reads a slot has to run after the host has interned the identifiers.
const InternedId* s_postEffectParameterIds[kPostEffectParameterCount];
// One holder per identifier, kept in static storage because the registration outlasts the
// initialiser below that makes it. The array has to stay above that initialiser, so that any
// construction the holders need is finished before they are handed over.
InternedIdHolder s_postEffectParameterHolders[kPostEffectParameterCount];
// A lambda that is called on the spot, used because a loop cannot stand at namespace scope. It
// runs once, during the load of the module, after the three arrays it uses are ready.
const Bool s_postEffectParametersRegistered = [] {
  // One registration per parameter, tying together the entries with the same index. At `i` = 15,
  // holder 15 and pointer slot 15 are registered for "net.yarbo.kaleidon.posteffect.fog_color".
  // The framework record is passed along because the registration belongs to this module.
  for (Int i = 0; i < kPostEffectParameterCount; ++i)
    RegisterInternedId(g_kaleidonFramework, s_postEffectParameterHolders[i], s_postEffectParameterIds[i],
                       kPostEffectParameters[i]);
  // Gives the constant a value to be initialised with; it does not report whether the
  // registrations succeeded.
  return true;
}();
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
// Uses the general macro with an explicit kind instead of `YARBO_REGISTRY_DECLARATION`, because
// that macro would define its own `s_` record here in the unnamed namespace. The `g_` record above
// has external linkage and can be named from other source files. No holder for this registry's
// entry type is among those at the end of the file.
YARBO_DECLARATION(g_KaleidonProjectionClassesRegistryDeclaration, RECORD_REGISTRY,
                  KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES)
} // namespace

// ---- Interface declaration of KaleidonRedrawHandlerInterface --------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonRedrawHandlerInterface, "kaleidonredrawhandler",
                                   &g_ObserverObjectInterfaceDeclaration)
namespace {
// The handler's interface is based on the observer object, while the redraw helper in the next
// section is based on the plain object interface. They are unrelated declarations, each with its
// own registry.
YARBO_REGISTRY_DECLARATION(kaleidonredrawhandlerclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHANDLERCLASSES)
} // namespace

// ---- Interface declaration of KaleidonRedrawHelperInterface ---------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonRedrawHelperInterface, "kaleidonredrawhelper", &g_ObjectInterfaceDeclaration)
namespace {
// The specification values below are declared after this registry but are no part of it; they
// share the section only by position in the declaration order.
YARBO_REGISTRY_DECLARATION(kaleidonredrawhelperclasses, KALEIDON_REGISTRY_KALEIDONREDRAWHELPERCLASSES)
DeclarationRecord s_specificationDeclaration;
// The identifier has to match the one under which the host handles `KaleidonSpecification` values,
// as given at the top of kaleidon_specification.h. The compiler cannot check this, because the
// text here is not connected to the C++ type.
YARBO_DECLARATION(s_specificationDeclaration, RECORD_VALUE, MakeId("net.yarbo.kaleidon.kaleidonspecification"))
DeclarationRecord s_programFactorySpecificationDeclaration;
// `KaleidonProgramFactorySpecification` derives from `KaleidonSpecification` in C++, but this call
// passes nothing about that relation. The derived type is therefore a separate value with its own
// record and identifier, and declaring the base type does not cover it.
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
// Follows the stereo mode's cache item, whose base list was filled by an initialiser just before
// its declaration. That list has three slots for two bases; the last stays null from static
// zeroing and marks the end.
YARBO_REGISTRY_DECLARATION(kaleidonstereomodeclasses, KALEIDON_REGISTRY_KALEIDONSTEREOMODECLASSES)
YARBO_REGISTRY_DECLARATION(kaleidonstereomodecacheitemcomponents,
                           KALEIDON_REGISTRY_KALEIDONSTEREOMODECACHEITEMCOMPONENTS)
} // namespace
// Values the family keeps beside its stereo-mode interfaces; nothing in this module reads them.
namespace {
// Ten values in rising order, starting at 1001 and not at a round 1000. Unlike the light values,
// their number is not checked by an assertion, so an edit here compiles without notice.
[[maybe_unused]] constinit Int32 s_stereoModeValues[] = {1001, 1002, 2000, 2001, 2002, 2003, 2004, 3000, 4000, 4001};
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
// Together with the record above, this is the definition behind the `extern` declarations in
// kaleidon_types.h. Source files that call `DeclareKaleidonTypesDeclarationUses` refer to these
// two objects, so they need external linkage and exactly one definition in the module.
DeclarationRecord g_KaleidonFinishedNotificationDataDeclaration;
namespace {
// The records are registered here in the same order in which kaleidon_types.h notes their uses:
// the framebuffer texture handle first, the finished notification data second. This step fills in
// records that already have a fixed address, so other files can point to them regardless of which
// file is initialised first.
YARBO_DECLARATION(g_FramebufferTextureHandleDeclaration, RECORD_VALUE,
                  MakeId("net.yarbo.kaleidon.framebuffertexturehandle"))
YARBO_DECLARATION(g_KaleidonFinishedNotificationDataDeclaration, RECORD_VALUE,
                  MakeId("net.yarbo.kaleidon.kaleidonfinishednotificationdata"))
} // namespace
// Values the family keeps beside its handle declarations; nothing in this module reads them.
namespace {
// The number 1001 appears in this table as well as in the light and stereo-mode tables, so a
// number alone does not tell which table it comes from.
[[maybe_unused]] constinit Int32 s_handleValues[] = {1000, 1001, 1002, 1003};
} // namespace

// ---- Interface declaration of KaleidonUnitTestInterface -------------------------------------
YARBO_LISTED_INTERFACE_DECLARATION(KaleidonUnitTestInterface, "kaleidonunittest", &g_ObjectInterfaceDeclaration)
namespace {
// One interface is followed by two registries, one for tests and one for speed measurements, each
// with its own identifier. At the end of the file there is a single holder for unit test classes,
// `GetKaleidonUnitTestClassesEntryType`.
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
// The last entry that goes into the framework's list from this file. A new declaration belongs
// above the framework record, so that it is made before the framework itself is declared.
YARBO_REGISTRY_DECLARATION(kaleidoncacheclasses, KALEIDON_REGISTRY_KALEIDONCACHECLASSES)
} // namespace

// ---- The framework record ----------------------------------------------------------------
namespace {
// `constinit` makes the compiler reject the table unless each `MakeId` can be evaluated as a
// constant. The identifiers are therefore complete before any initialiser runs, and the call below
// can rely on them.
constinit Id s_dependencies[] = {
  MakeId("net.yarbo.core.framework"),
  MakeId("net.yarbo.image.framework"),
  MakeId("net.yarbo.math.framework"),
};
// False when the module is loaded, because static storage starts as zero. It is handed to
// `DeclareModuleOnce` as the marker for whether the framework has been declared.
Bool s_frameworkDeclared;
// Runs after all declarations above, since initialisers follow the order of the text.
// `g_kaleidonFramework` has therefore already been used by the source-file record and by the
// parameter registrations when this call gives it its identifier, its framework flag and its three
// dependencies.
const Bool s_framework = DeclareModuleOnce(s_frameworkDeclared, g_kaleidonFramework, "net.yarbo.kaleidon.framework",
                                           s_sourceFile, MODULE_FLAG_FRAMEWORK, s_dependencies);
} // namespace

// ---- The static default values of the host's interface glue ------------------------------------
// An empty hash map and an empty object reference, which only the glue's null-value providers
// name. Each is built once and released at unload.
namespace {
// Zeroed at load and so false before the first pass. It needs no initialiser, and giving it one
// that ran after the lambda below would undo the mark.
Bool s_emptyHashMapBuilt;
// Shared by all who ask for an empty map, so it has to stay empty: an insertion through one user
// would show up for the others.
HashMapStorage s_emptyHashMap;
// The constant only serves to run the lambda during load; the map is reached through
// `s_emptyHashMap`, not through this value.
const Bool s_emptyHashMapReady = [] {
  // `std::exchange` stores true and returns the previous value. On the first pass it returns
  // false, so the body runs; on any later pass it returns true and the body is skipped. The read
  // and the write are not one atomic step, which suffices for an initialiser that runs on a single
  // thread.
  if (!std::exchange(s_emptyHashMapBuilt, true))
  {
    // Puts the map into its default state before its release is registered, so the callback finds
    // a properly built map even if nobody has touched it since.
    s_emptyHashMap = HashMapStorage{};
    // The lambda captures nothing and can therefore be passed as a plain function pointer; the
    // map's address travels separately as a `void*`. The cast inside has to name the same type as
    // the object passed at the end of the line. Registration sits inside the guard because a
    // second one would destroy the same storage twice.
    RegisterAtExit([](void* map) { DestroyHashMapStorage(*static_cast<HashMapStorage*>(map)); }, &s_emptyHashMap);
  }
  // Returned on both paths, whether the map was built in this pass or earlier.
  return true;
}();
// A guard of its own, independent of the map's: using one flag for both would make the second
// block skip its registration.
Bool s_emptyObjectBuilt;
// Relies on its default construction to be empty, so the block below has no counterpart to the
// assignment made for the map. It is defined above that block so that it exists before its release
// is registered.
ObjectRef s_emptyObject;
// Comes after the map's block, so the two releases are also registered in that order, the map
// first and the object reference second.
const Bool s_emptyObjectReady = [] {
  // Only the registration is guarded here. At unload the callback resets the reference in place;
  // the variable itself is static and is not freed.
  if (!std::exchange(s_emptyObjectBuilt, true))
    RegisterAtExit([](void* object) { static_cast<ObjectRef*>(object)->Reset(); }, &s_emptyObject);
  // True also when the guard skipped the registration, so it means that the object can be used,
  // not that this pass prepared it.
  return true;
}();
} // namespace

// ---- The element types of the framework's registries ------------------------------------
const DataTypeRecord* CreateClassReferenceElementType()
{
  // Asks the host for the type each time it is called and stores nothing itself; keeping the
  // result is left to the holders. 14 of the 15 holders below name this function, so a change here
  // affects the entry type of nearly all class registries at once.
  return DataTypeLibInterface::GetClassReferenceType();
}

// Has the same signature as the function above, so the holder macro can take either one. Choosing
// the wrong one would compile and give the registry entries the wrong type.
const DataTypeRecord* CreateComponentDescriptorElementType()
{
  // Used by a single holder, `GetKaleidonCacheItemComponentsEntryType`, whose name is not tied to
  // one family, although four component registries are declared above. The call sits in a function
  // so that the host is asked when the holder needs the type and not while the module is still
  // loading.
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
