// The family's 45 interface declarations and their reference types.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/objects/interfaces.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/definitions.h"

namespace yarbo::testing {
namespace {

// Compares the module's interface declarations and reference types with tables written out by
// hand. AllInterfaces gathers the declarations of both frameworks in order, FindInterface picks
// one by name, NamesOf splits its packed method names, and RegistrationOrder lists what one source
// file defines. Some tests pair a record with its table row by position, so the order of
// kInterfaces is itself under test. The later ones look at single slots and show that the part of
// a method name after the '@' follows the signature and not the method's or its parameters' names.
constexpr const char* kObject = "net.yarbo.interface.object";
constexpr const char* kError = "net.yarbo.interface.error";
constexpr const char* kObserver = "net.yarbo.interface.observerobject";
constexpr const char* kDictionary = "net.yarbo.interface.datadictionaryobject";
// Bases are written as whole identifiers because they come from two name spaces,
// "net.yarbo.interface." and "net.yarbo.kaleidon.interface."; a row's own identifier needs only
// its tail.
constexpr const char* kBase = "net.yarbo.kaleidon.interface.kaleidonbaseobject";
constexpr const char* kBaseItem = "net.yarbo.kaleidon.interface.kaleidonbaseobjectcacheitem";
constexpr const char* kCommandBuffer = "net.yarbo.kaleidon.interface.kaleidoncommandbuffer";

// What one interface must look like. Two tests reach a row by its index and one by its name, so a
// new interface has to be entered at its place in the declaration order, not at the end.
struct InterfaceRow
{
  // Without a prefix: the declaration's own name has "yarbo." with a dot in front, the reference
  // class "yarbo::".
  const char* _name;
  const char* _id; // after "net.yarbo.kaleidon.interface."
  // One or two entries, in the order in which the declaration holds them. The number also decides
  // one bit of the expected flags.
  std::vector<const char*> _bases;
  // Only the part that depends on the kind of interface; the test adds the low bits itself.
  UInt32 _flags;
  // Counts slots, so overloads of one name count separately.
  Int _methods;
  // Written out because it does not always follow from the name: KaleidonErrorInterface has
  // KaleidonError, without the "Ref" of the others.
  const char* _reference; // after "yarbo::"
};

// In the order of declaration; the last from the private framework.
const InterfaceRow kInterfaces[] = {
  {"KaleidonInterface", "kaleidon", {kObserver, kDictionary}, 0x30000000, 49, "KaleidonRef"},
  {"KaleidonContextInterface", "kaleidoncontext", {kObject}, 0x30000000, 15, "KaleidonContextRef"},
  {"KaleidonDeleteListInterface", "kaleidondeletelist", {kObject}, 0x30000000, 3, "KaleidonDeleteListRef"},
  {"KaleidonSelectorTestInterface", "kaleidonselectortest", {kObject}, 0x30000000, 1, "KaleidonSelectorTestRef"},
  {"KaleidonAtomicCounterInterface", "kaleidonatomiccounter", {kBase}, 0x30000000, 2, "KaleidonAtomicCounterRef"},
  {"KaleidonAtomicCounterCacheItemInterface",
   "kaleidonatomiccountercacheitem",
   {kBaseItem},
   0x30000000,
   4,
   "KaleidonAtomicCounterCacheItemRef"},
  {"KaleidonCameraObjectInterface", "kaleidoncameraobject", {kObject}, 0x30000000, 2, "KaleidonCameraObjectRef"},
  {"KaleidonCommandBufferInterface", "kaleidoncommandbuffer", {kBase}, 0x30000000, 13, "KaleidonCommandBufferRef"},
  {"KaleidonCommandBufferCacheItemInterface",
   "kaleidoncommandbuffercacheitem",
   {kBaseItem},
   0x30000000,
   4,
   "KaleidonCommandBufferCacheItemRef"},
  {"KaleidonCommandListInterface", "kaleidoncommandlist", {kCommandBuffer}, 0x30000000, 34, "KaleidonCommandListRef"},
  {"KaleidonDrawPassInterface", "kaleidondrawpass", {kObject}, 0x30000000, 45, "KaleidonDrawPassRef"},
  {"KaleidonErrorInterface", "kaleidonerror", {kError}, 0x50000000, 2, "KaleidonError"},
  {"KaleidonFramebufferInterface", "kaleidonframebuffer", {kBase}, 0x30000000, 7, "KaleidonFramebufferRef"},
  {"KaleidonFramebufferTargetSetInterface",
   "kaleidonframebuffertargetset",
   {kBase},
   0x30000000,
   14,
   "KaleidonFramebufferTargetSetRef"},
  {"KaleidonFramebufferCacheItemInterface",
   "kaleidonframebuffercacheitem",
   {kBaseItem},
   0x30000000,
   4,
   "KaleidonFramebufferCacheItemRef"},
  {"KaleidonIlluminationModelInterface",
   "kaleidonilluminationmodel",
   {kBase},
   0x30000000,
   3,
   "KaleidonIlluminationModelRef"},
  {"KaleidonIlluminationModelCacheItemInterface",
   "kaleidonilluminationmodelcacheitem",
   {kDictionary, kBaseItem},
   0x30000000,
   11,
   "KaleidonIlluminationModelCacheItemRef"},
  {"KaleidonLightInterface", "kaleidonlight", {kObject}, 0x30000000, 7, "KaleidonLightRef"},
  {"KaleidonLightCacheItemInterface",
   "kaleidonlightcacheitem",
   {kDictionary, kBaseItem},
   0x30000000,
   12,
   "KaleidonLightCacheItemRef"},
  {"KaleidonLightSetInterface", "kaleidonlightset", {kObject}, 0x30000000, 7, "KaleidonLightSetRef"},
  {"KaleidonObjectBaseInterface", "kaleidonbaseobject", {kObject}, 0x30000000, 3, "KaleidonObjectBaseRef"},
  {"KaleidonObjectBaseCacheItemInterface",
   "kaleidonbaseobjectcacheitem",
   {kObject},
   0x30000000,
   3,
   "KaleidonObjectBaseCacheItemRef"},
  {"KaleidonPostEffectInterface", "kaleidonposteffect", {kBase}, 0x30000000, 4, "KaleidonPostEffectRef"},
  {"KaleidonPostEffectCacheItemInterface",
   "kaleidonposteffectcacheitem",
   {kDictionary, kBaseItem},
   0x30000000,
   9,
   "KaleidonPostEffectCacheItemRef"},
  {"KaleidonProgramFactoryInterface", "kaleidonprogramfactory", {kBase}, 0x30000000, 45, "KaleidonProgramFactoryRef"},
  {"KaleidonProgramFactoryCacheItemInterface",
   "kaleidonprogramfactorycacheitem",
   {kBaseItem},
   0x30000000,
   32,
   "KaleidonProgramFactoryCacheItemRef"},
  {"KaleidonProjectionInterface", "kaleidonprojection", {kObject}, 0x30000000, 16, "KaleidonProjectionRef"},
  {"KaleidonRedrawHandlerInterface", "kaleidonredrawhandler", {kObserver}, 0x30000000, 29, "KaleidonRedrawHandlerRef"},
  {"KaleidonRedrawHelperInterface", "kaleidonredrawhelper", {kObject}, 0x30000000, 78, "KaleidonRedrawHelperRef"},
  {"KaleidonStateObjectInterface", "kaleidonstateobject", {kBase}, 0x30000000, 1, "KaleidonStateObjectRef"},
  {"KaleidonStateObjectCacheItemInterface",
   "kaleidonstateobjectcacheitem",
   {kBaseItem},
   0x30000000,
   37,
   "KaleidonStateObjectCacheItemRef"},
  {"KaleidonStereoModeInterface", "kaleidonstereomode", {kBase}, 0x30000000, 4, "KaleidonStereoModeRef"},
  {"KaleidonStereoModeCacheItemInterface",
   "kaleidonstereomodecacheitem",
   {kDictionary, kBaseItem},
   0x30000000,
   11,
   "KaleidonStereoModeCacheItemRef"},
  {"KaleidonTextureInterface", "kaleidontexture", {kBase}, 0x30000000, 19, "KaleidonTextureRef"},
  {"KaleidonTextureCacheItemInterface",
   "kaleidontexturecacheitem",
   {kBaseItem},
   0x30000000,
   7,
   "KaleidonTextureCacheItemRef"},
  {"KaleidonTextureSamplerInterface", "kaleidontexturesampler", {kBase}, 0x30000000, 1, "KaleidonTextureSamplerRef"},
  {"KaleidonTextureSamplerCacheItemInterface",
   "kaleidontexturesamplercacheitem",
   {kBaseItem},
   0x30000000,
   4,
   "KaleidonTextureSamplerCacheItemRef"},
  {"KaleidonUnitTestInterface", "kaleidonunittest", {kObject}, 0x30000000, 12, "KaleidonUnitTestRef"},
  {"KaleidonVertexAttributeLayoutCacheItemInterface",
   "kaleidonvertexattributelayoutcacheitem",
   {kBaseItem},
   0x30000000,
   8,
   "KaleidonVertexAttributeLayoutCacheItemRef"},
  {"KaleidonVertexAttributeSetInterface",
   "kaleidonvertexattributeset",
   {kBase},
   0x30000000,
   2,
   "KaleidonVertexAttributeSetRef"},
  {"KaleidonVertexAttributeSetCacheItemInterface",
   "kaleidonvertexattributesetcacheitem",
   {kBaseItem},
   0x30000000,
   5,
   "KaleidonVertexAttributeSetCacheItemRef"},
  {"KaleidonVertexbufferInterface", "kaleidonvertexbuffer", {kBase}, 0x30000000, 11, "KaleidonVertexbufferRef"},
  {"KaleidonVertexbufferCacheItemInterface",
   "kaleidonvertexbuffercacheitem",
   {kBaseItem},
   0x30000000,
   5,
   "KaleidonVertexbufferCacheItemRef"},
  {"KaleidonCacheInterface", "kaleidoncache", {kObject}, 0x30000000, 38, "KaleidonCacheRef"},
  {"KaleidonNoiseInterface", "kaleidonnoise", {kObject}, 0x30000000, 4, "KaleidonNoiseRef"},
};

// The names lie one after another, each ended by a zero byte, and an empty name ends the list. A
// list that starts with the zero byte gives an empty vector.
std::vector<std::string> NamesOf(const InterfaceDeclaration& declaration)
{
  std::vector<std::string> names;
  // The step is the length of the name just added plus its zero byte: for "Init@1" it is 6 + 1 =
  // 7. The loop body has always added a name before the step reads back().
  for (const char* p = declaration._methodNames; *p; p += names.back().size() + 1)
    names.emplace_back(p);
  return names;
}

// The module's 45 declarations: the Kaleidon framework's, then the private framework's.
std::vector<const InterfaceDeclaration*> AllInterfaces(const ModuleUnderTest& module)
{
  // The result must keep this order of frameworks: the table ends with the private framework's
  // interface, and the tests compare by index.
  std::vector<const InterfaceDeclaration*> all;
  // Only records of the interface kind are asked for, which is what makes the cast below valid.
  for (const char* framework : {kKaleidonId, kPrivateId})
    for (const RecordHead* record : module.Declarations(framework, RECORD_INTERFACE))
      all.push_back(static_cast<const InterfaceDeclaration*>(record));
  return all;
}

// Takes the name as the table writes it and returns null when no declaration has it, so callers
// check the result before they use it, except where the name is known to exist.
const InterfaceDeclaration* FindInterface(const ModuleUnderTest& module, std::string_view name)
{
  for (const InterfaceDeclaration* d : AllInterfaces(module))
    if (std::string_view(d->_name) == "yarbo." + std::string(name))
      return d;
  return nullptr;
}

// The reference-type definitions of interface_registration in order, with the registry
// definitions between them named "registry <id after net.yarbo.kaleidon.registry.>".
std::vector<std::string> RegistrationOrder(const ModuleUnderTest& module)
{
  std::vector<std::string> order;
  // The file is looked up under the module's own identifier, not under one of the two frameworks
  // that own the declarations.
  const SourceFileRecord* file = module.FindFile(kModuleId, "interface_registration.cpp");
  // Without the file the list stays empty, and the comparison with the expected order fails
  // instead of a null record being read.
  if (!file)
    return order;
  // Reference types are recognised by their flag, since their kind is 0 and tells nothing. For
  // registries, 28 is the length of "net.yarbo.kaleidon.registry.", so
  // "net.yarbo.kaleidon.registry.kaleidonclasses" becomes "registry kaleidonclasses". Records of
  // other kinds are passed over.
  for (const RecordHead* record : host::DefinitionsOf(*file))
    if (record->_flags & RECORD_FLAG_REFERENCE_TYPE)
      order.push_back(static_cast<const ReferenceTypeDefinition*>(record)->_referenceClassName);
    else if (record->_kind == RECORD_REGISTRY)
      order.push_back("registry " + std::string(View(record->_id).substr(28)));
  return order;
}

TEST(InterfaceDeclarations, EveryDeclarationMatchesTheTable)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<const InterfaceDeclaration*> all = AllInterfaces(module);
  // Must hold before the loop, which uses one index for the declarations and the table.
  ASSERT_EQ(all.size(), std::size(kInterfaces));
  // The two frameworks each have a file named "register", so the framework identifier is needed to
  // tell them apart.
  const SourceFileRecord* kaleidonRegister = module.FindFile(kKaleidonId, "register");
  const SourceFileRecord* privateRegister = module.FindFile(kPrivateId, "register");
  for (std::size_t i = 0; i < all.size(); ++i)
  {
    const InterfaceRow& row = kInterfaces[i];
    const InterfaceDeclaration& d = *all[i];
    SCOPED_TRACE(row._name);
    const std::string id = "net.yarbo.kaleidon.interface." + std::string(row._id);
    EXPECT_EQ(d._kind, RECORD_INTERFACE);
    EXPECT_EQ(View(d._id), id);
    EXPECT_FALSE(d._id.OwnsChars());
    // All but the last declaration belong to the Kaleidon framework's file; the last,
    // KaleidonNoiseInterface, belongs to the private one.
    EXPECT_EQ(d._owner, i + 1 < all.size() ? kaleidonRegister : privateRegister);
    EXPECT_EQ(d._word, 0u);
    // Bit 0x400 is expected only with a single base. KaleidonContextInterface has one base and
    // gives 0x30000000 + 1 + 0x400 = 0x30000401; KaleidonInterface has two and gives 0x30000001;
    // KaleidonErrorInterface gives 0x50000401.
    EXPECT_EQ(d._flags, row._flags + 1 + (row._bases.size() == 1 ? 0x400 : 0));
    EXPECT_EQ(d._reserved[0], 0u);
    EXPECT_EQ(d._reserved[1], 0u);
    // The offset still has its "not placed" value here, although the module is loaded.
    EXPECT_EQ(d._interfaceOffset, kInterfaceNotPlaced);
    EXPECT_EQ(d._dataType, nullptr);
    // Checked with an assertion because the loop below asks for bases by index up to the table's
    // number.
    ASSERT_EQ(GetInterfaceBaseCount(d), static_cast<Int>(row._bases.size()));
    for (std::size_t b = 0; b < row._bases.size(); ++b)
    {
      EXPECT_EQ(View(GetInterfaceBase(d, static_cast<Int>(b))->_id), row._bases[b]);
      // A base must also be known to the host by its identifier, including those that this module
      // does not declare, such as "net.yarbo.interface.object".
      EXPECT_NE(host::FindInterfaceDeclaration(GetInterfaceBase(d, static_cast<Int>(b))->_id), nullptr);
    }
    // The number is checked twice, once by walking the packed names here and once through the
    // host's own count.
    EXPECT_EQ(static_cast<Int>(NamesOf(d).size()), row._methods);
    EXPECT_EQ(host::GetInterfaceSlotCount(d), row._methods);
    // The identifier is stored a second time in the declaration, and both must stay equal.
    EXPECT_EQ(View(d._secondId), id);
    EXPECT_STREQ(d._name, ("yarbo." + std::string(row._name)).c_str());
    EXPECT_EQ(d._reservedWord, 0u);
    EXPECT_EQ(d._allBits, ~UInt(0));
    // Compares addresses: the host has to find this very object in the module and not another
    // declaration with the same identifier.
    EXPECT_EQ(host::FindInterfaceDeclaration(d._id), &d);
  }
}

TEST(InterfaceDeclarations, EachInterfaceHasOneReferenceTypeAmongTheRegistriesInOrder)
{
  YARBO_LOAD_TEST_MODULE(module);
  // Holds 45 reference types with 21 registries between them. A registry stands after the
  // reference types it follows in the source, so the first three come only after four reference
  // types.
  const std::vector<std::string> expected = {
    "yarbo::KaleidonRef",
    "yarbo::KaleidonContextRef",
    "yarbo::KaleidonDeleteListRef",
    "yarbo::KaleidonSelectorTestRef",
    "registry kaleidonclasses",
    "registry kaleidoncontextclasses",
    "registry kaleidonselectortestclasses",
    "yarbo::KaleidonAtomicCounterRef",
    "yarbo::KaleidonAtomicCounterCacheItemRef",
    "yarbo::KaleidonCameraObjectRef",
    "registry kaleidoncameraclasses",
    "yarbo::KaleidonCommandBufferRef",
    "yarbo::KaleidonCommandBufferCacheItemRef",
    "yarbo::KaleidonCommandListRef",
    "yarbo::KaleidonDrawPassRef",
    "registry kaleidondrawpassclasses",
    "yarbo::KaleidonError",
    "yarbo::KaleidonFramebufferRef",
    "yarbo::KaleidonFramebufferTargetSetRef",
    "yarbo::KaleidonFramebufferCacheItemRef",
    "yarbo::KaleidonIlluminationModelRef",
    "yarbo::KaleidonIlluminationModelCacheItemRef",
    "registry kaleidonilluminationmodelclasses",
    "registry kaleidonilluminationmodelcacheitemcomponents",
    "yarbo::KaleidonLightRef",
    "yarbo::KaleidonLightCacheItemRef",
    "registry kaleidonlightclasses",
    "registry kaleidonlightcacheitemcomponents",
    "yarbo::KaleidonLightSetRef",
    "registry kaleidonlightletclasses",
    "yarbo::KaleidonObjectBaseRef",
    "yarbo::KaleidonObjectBaseCacheItemRef",
    "yarbo::KaleidonPostEffectRef",
    "yarbo::KaleidonPostEffectCacheItemRef",
    "registry kaleidonposteffectclasses",
    "registry kaleidonposteffectcacheitemcomponents",
    "yarbo::KaleidonProgramFactoryRef",
    "yarbo::KaleidonProgramFactoryCacheItemRef",
    "yarbo::KaleidonProjectionRef",
    "registry kaleidonprojectionclasses",
    "yarbo::KaleidonRedrawHandlerRef",
    "registry kaleidonredrawhandlerclasses",
    "yarbo::KaleidonRedrawHelperRef",
    "registry kaleidonredrawhelperclasses",
    "yarbo::KaleidonStateObjectRef",
    "yarbo::KaleidonStateObjectCacheItemRef",
    "yarbo::KaleidonStereoModeRef",
    "yarbo::KaleidonStereoModeCacheItemRef",
    "registry kaleidonstereomodeclasses",
    "registry kaleidonstereomodecacheitemcomponents",
    "yarbo::KaleidonTextureRef",
    "yarbo::KaleidonTextureCacheItemRef",
    "yarbo::KaleidonTextureSamplerRef",
    "yarbo::KaleidonTextureSamplerCacheItemRef",
    "yarbo::KaleidonUnitTestRef",
    "registry kaleidonunittesttestclasses",
    "registry kaleidonunittestspeedclasses",
    "yarbo::KaleidonVertexAttributeLayoutCacheItemRef",
    "yarbo::KaleidonVertexAttributeSetRef",
    "yarbo::KaleidonVertexAttributeSetCacheItemRef",
    "yarbo::KaleidonVertexbufferRef",
    "yarbo::KaleidonVertexbufferCacheItemRef",
    "yarbo::KaleidonCacheRef",
    "registry kaleidoncacheclasses",
    "yarbo::KaleidonNoiseRef",
    "registry kaleidonnoiseclasses",
  };
  // One comparison covers the order, gaps and duplicates alike; moving a definition in the source
  // file means moving its line here.
  EXPECT_EQ(RegistrationOrder(module), expected);
}

TEST(InterfaceDeclarations, ReferenceTypesCopiedTheStillEmptyDeclarationsAndPointAtThem)
{
  YARBO_LOAD_TEST_MODULE(module);
  const SourceFileRecord* file = module.FindFile(kModuleId, "interface_registration.cpp");
  ASSERT_NE(file, nullptr);
  // Counts reference types only, so that registries between them do not shift the pairing with the
  // table rows.
  Int count = 0;
  for (const RecordHead* record : host::DefinitionsOf(*file))
  {
    // Registry definitions share the file and are left out here; their places are checked by the
    // order test.
    if (!(record->_flags & RECORD_FLAG_REFERENCE_TYPE))
      continue;
    const auto& reference = *static_cast<const ReferenceTypeDefinition*>(record);
    const InterfaceRow& row = kInterfaces[count++];
    SCOPED_TRACE(row._name);
    // Kind and identifier are those of an empty record. The link to the interface is the
    // declaration pointer checked below.
    EXPECT_EQ(reference._kind, 0u);
    EXPECT_TRUE(reference._id.IsEmpty());
    EXPECT_EQ(reference._owner, file);
    EXPECT_EQ(reference._word, 0u);
    // Together 0x40201, the same for all reference types, whatever flags or number of bases their
    // interface has.
    EXPECT_EQ(reference._flags, 0x40000u + 0x201u);
    EXPECT_EQ(reference._reserved, 0u);
    // The pointer must lead to the declaration itself, the same object that the search by name
    // finds.
    EXPECT_EQ(reference._declaration, FindInterface(module, row._name));
    EXPECT_EQ(reference._notPlaced, kInterfaceNotPlaced);
    EXPECT_STREQ(reference._referenceClassName, ("yarbo::" + std::string(row._reference)).c_str());
  }
  // Catches missing reference types, which the loop alone would pass over in silence.
  EXPECT_EQ(count, 45);
}

TEST(InterfaceDeclarations, MethodNamesAreNameAtLowerCaseHashWithoutLeadingZeros)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (const InterfaceDeclaration* d : AllInterfaces(module))
  {
    SCOPED_TRACE(d->_name);
    // Made anew for each interface: the same full name may appear in several interfaces, but not
    // twice in one.
    std::set<std::string> seen;
    for (const std::string& name : NamesOf(*d))
    {
      const std::size_t at = name.find('@');
      // Without an '@' the position plus one would wrap round to 0 and the whole name would be
      // taken for the hash, so the test stops here.
      ASSERT_NE(at, std::string::npos) << name;
      const std::string hash = name.substr(at + 1);
      EXPECT_GE(hash.size(), 1u);
      // Sixteen hexadecimal digits are 64 bits. Dropped leading zeros make some hashes shorter:
      // "SetColor@f08110978b5e2b" has 14 digits.
      EXPECT_LE(hash.size(), 16u);
      EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
      EXPECT_NE(hash[0], '0') << name;
      // Overloads share the part before the '@', so the hash has to keep them apart.
      EXPECT_TRUE(seen.insert(name).second) << "two slots named " << name;
    }
  }
}

// Names one slot of one interface. Here the expected name includes its hash; the signature pairs
// further down use the same type with the bare method name.
struct MethodCase
{
  const char* _interface;
  // Counted from 0 in the order of the packed names, so a method inserted in front of it changes
  // this number.
  Int _slot;
  const char* _name;
};

TEST(InterfaceDeclarations, PublishedHashesStandInTheirSlots)
{
  YARBO_LOAD_TEST_MODULE(module);
  // Some entries repeat a hash under other names: GetWorkerIndex and GetCameraCount both end in
  // 7d0e6f3d29c239e7, as the method name takes no part in it. Other entries are overloads, such as
  // SetColor in slots 24 and 25, which have different hashes.
  const MethodCase cases[] = {
    {"KaleidonDeleteListInterface", 0, "AddBuffer@f7f0efa19c1d32c1"},
    {"KaleidonDeleteListInterface", 2, "AddBuffer@ded3a21a62203534"},
    {"KaleidonContextInterface", 5, "GetWorkerIndex@7d0e6f3d29c239e7"},
    {"KaleidonCameraObjectInterface", 0, "GetCameraCount@7d0e6f3d29c239e7"},
    {"KaleidonStereoModeCacheItemInterface", 6, "GetCameraCount@7d0e6f3d29c239e7"},
    {"KaleidonRedrawHelperInterface", 24, "SetColor@f08110978b5e2b"},
    {"KaleidonRedrawHelperInterface", 25, "SetColor@f255b10a34535306"},
    {"KaleidonRedrawHelperInterface", 40, "DrawLine@f59ce7ad12439c72"},
    {"KaleidonRedrawHelperInterface", 52, "DrawRect@f59ce7ad12439c72"},
    {"KaleidonRedrawHelperInterface", 53, "DrawRect@f59490a25d82361e"},
    {"KaleidonRedrawHelperInterface", 74, "DrawTexture@f364955704037e5"},
    {"KaleidonProgramFactoryInterface", 6, "SetParameterFloat@44980fce8b288382"},
    {"KaleidonProgramFactoryInterface", 15, "SetParameterInt@51f796f92f089d5"},
    {"KaleidonProgramFactoryInterface", 25, "SetParameterMatrix@f17687bf48e57790"},
    {"KaleidonProgramFactoryInterface", 29, "SetParameterMatrixInverseTranspose@f17687bf48e57790"},
    {"KaleidonProgramFactoryInterface", 31, "SetParameterMatrix@bb3ea3d82701373"},
    {"KaleidonCacheInterface", 16, "GetTexture@d341a34c3c947689"},
    {"KaleidonCommandListInterface", 22, "UpdateTexture@938b3d7267b40e82"},
    {"KaleidonStateObjectCacheItemInterface", 19, "SetBlendFunction@934c10edf48fb65"},
    {"KaleidonErrorInterface", 0, "GetErrorCode@4e28dc5dcf18c590"},
    {"KaleidonProjectionInterface", 0, "Init@22ba166ff95ab77"},
    {"KaleidonProjectionInterface", 15, "ScreenToClipSpace@8b102a0ae1a77a01"},
    {"KaleidonNoiseInterface", 3, "ProgramFactoryAddNoiseFunction@486fd1b2116367af"},
  };
  for (const MethodCase& c : cases)
  {
    SCOPED_TRACE(c._name);
    const InterfaceDeclaration* d = FindInterface(module, c._interface);
    // An interface name missing from the module ends the test here, before the pointer is used.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(host::GetInterfaceMethodName(*d, c._slot), c._name);
  }
}

// The family error's two methods: the published hash of `GetErrorCode`, then the module's own
// hash of `SetErrorCode`, the hash of the types "void(UInt32,const String&)".
TEST(InterfaceDeclarations, TheFamilyErrorHasThePublishedHashThenItsOwn)
{
  YARBO_LOAD_TEST_MODULE(module);
  const InterfaceDeclaration* d = FindInterface(module, "KaleidonErrorInterface");
  ASSERT_NE(d, nullptr);
  // Compares the complete list, so a third method, a swapped order or a changed hash fails.
  EXPECT_EQ(NamesOf(*d), (std::vector<std::string>{"GetErrorCode@4e28dc5dcf18c590", "SetErrorCode@15e0d4380435e0d"}));
}

TEST(InterfaceDeclarations, OverloadsDifferAndEqualSignaturesShareTheHash)
{
  YARBO_LOAD_TEST_MODULE(module);
  // Counted across all interfaces, because the comparison in the loop would also succeed if no
  // such method were found.
  Int freeContextResources = 0;
  for (const InterfaceDeclaration* d : AllInterfaces(module))
    for (const std::string& name : NamesOf(*d))
      if (name.starts_with("FreeContextResources@"))
      {
        EXPECT_EQ(name, "FreeContextResources@7c914777be116c6a") << d->_name;
        ++freeContextResources;
      }
  // The hash is the same wherever this method is declared; the total shows that no interface
  // gained or lost it.
  EXPECT_EQ(freeContextResources, 28);
  // Returns the name from the '@' on, so "GetIndex@12" gives "@12". It uses the found declaration
  // without a check and therefore needs an interface name that exists and a valid slot.
  const auto hashOf = [&](const char* interface, Int slot) {
    const std::string_view name = host::GetInterfaceMethodName(*FindInterface(module, interface), slot);
    return std::string(name.substr(name.find('@')));
  };
  // The seven `SetParameterMatrix` overloads differ; the inverse transpose shares one's hash.
  std::set<std::string> matrices;
  // Slot 29 is left out because SetParameterMatrixInverseTranspose stands there, in the middle of
  // the overloads.
  for (Int slot : {24, 25, 26, 27, 28, 30, 31})
    matrices.insert(hashOf("KaleidonProgramFactoryInterface", slot));
  // A set keeps equal hashes once, so a size of 7 means that no two overloads collide.
  EXPECT_EQ(matrices.size(), 7u);
  // A count of 1 means that slot 29 has the hash of one of the seven; by the published hashes
  // above, that is slot 25.
  EXPECT_EQ(matrices.count(hashOf("KaleidonProgramFactoryInterface", 29)), 1u);
  // One signature written in two interfaces gives one hash.
  EXPECT_EQ(hashOf("KaleidonAtomicCounterCacheItemInterface", 0), hashOf("KaleidonTextureCacheItemInterface", 0));
  EXPECT_EQ(hashOf("KaleidonDrawPassInterface", 5), hashOf("KaleidonContextInterface", 5)); // GetIndex, Int () const
  // The neighbouring slot holds SetIndex, with the signature void (Int), so its hash must differ
  // from that of GetIndex.
  EXPECT_NE(hashOf("KaleidonDrawPassInterface", 6), hashOf("KaleidonDrawPassInterface", 5));
}

// Two methods expected to have the same hash. They may belong to the same interface, as the first
// pair does, or to different ones.
struct SignaturePair
{
  // Only labels a failure; nothing is computed from this text or compared with it.
  const char* _signature; // the types both are written with
  MethodCase _first;      // with the method name alone in MethodCase::_name
  MethodCase _second;
};

// Methods of one signature whose parameters have other names, one pair for each signature.
TEST(InterfaceDeclarations, MethodsOfOneSignatureShareTheHashWhateverTheirParametersAreNamed)
{
  YARBO_LOAD_TEST_MODULE(module);
  // A slot number that no longer fits is noticed by the name check below, before the hashes are
  // compared.
  const SignaturePair pairs[] = {
    {"void (Float, Float, Float, Float)",
     {"KaleidonInterface", 28, "SetProjectionPerspective"},
     {"KaleidonInterface", 29, "SetProjectionParallel"}},
    {"void (const Matrix&)", {"KaleidonInterface", 30, "SetCameraMatrix"}, {"KaleidonInterface", 32, "SetViewMatrix"}},
    {"void (const Vector&)",
     {"KaleidonInterface", 34, "SetViewVector"},
     {"KaleidonRedrawHelperInterface", 49, "LineStrip"}},
    {"void (const String&)",
     {"KaleidonContextInterface", 7, "AddLogString"},
     {"KaleidonObjectBaseInterface", 1, "SetDebugLabel"}},
    {"void (UInt32)",
     {"KaleidonCommandBufferInterface", 1, "SetStencilRef"},
     {"KaleidonStateObjectCacheItemInterface", 26, "SetPrimitiveRestartIndex"}},
    {"void (Float32)",
     {"KaleidonCommandBufferInterface", 4, "SetLineWidth"},
     {"KaleidonRedrawHelperInterface", 19, "SetDepthBias"}},
    {"Result<void> (Int)",
     {"KaleidonDrawPassInterface", 1, "InitAllocDrawParameterStruct"},
     {"KaleidonProgramFactoryCacheItemInterface", 16, "SetTessellationControlShaderProperties"}},
    {"void (Int)",
     {"KaleidonDrawPassInterface", 6, "SetIndex"},
     {"KaleidonStateObjectCacheItemInterface", 27, "SetNumPatchVertices"}},
    {"Result<void> (const KaleidonContextRef&, Int)",
     {"KaleidonDrawPassInterface", 21, "AllocProjectionDataBuffer"},
     {"KaleidonLightInterface", 3, "InitUniformBuffer"}},
    {"Int (Int) const",
     {"KaleidonFramebufferTargetSetInterface", 5, "GetColorTargetBinding"},
     {"KaleidonVertexbufferInterface", 6, "GetFirstVertex"}},
    {"const void* (const Id&) const",
     {"KaleidonProgramFactoryInterface", 44, "PrivateFindParameterHandleStruct"},
     {"KaleidonVertexbufferInterface", 10, "PrivateFindParameterStruct"}},
    {"void (Bool)",
     {"KaleidonRedrawHelperInterface", 3, "AllowOutOfOrderDrawing"},
     {"KaleidonStateObjectCacheItemInterface", 7, "SetDepthWrite"}},
    {"void (KALEIDON_CULL_FACE)",
     {"KaleidonRedrawHelperInterface", 20, "SetCullMode"},
     {"KaleidonStateObjectCacheItemInterface", 23, "SetCullFace"}},
  };
  // An unknown interface gives an empty string, which fails the prefix check below instead of
  // leading to a null declaration being read.
  const auto nameOf = [&](const MethodCase& c) {
    const InterfaceDeclaration* d = FindInterface(module, c._interface);
    return d ? std::string(host::GetInterfaceMethodName(*d, c._slot)) : std::string();
  };
  for (const SignaturePair& p : pairs)
  {
    SCOPED_TRACE(p._signature);
    const std::string first = nameOf(p._first);
    const std::string second = nameOf(p._second);
    // The '@' belongs to the prefix, so a longer method name that merely begins the same way is
    // refused. It also guarantees that the '@' is found when the hashes are cut out below.
    ASSERT_TRUE(first.starts_with(std::string(p._first._name) + "@")) << first;
    ASSERT_TRUE(second.starts_with(std::string(p._second._name) + "@")) << second;
    EXPECT_EQ(first.substr(first.find('@')), second.substr(second.find('@')));
  }
}

TEST(InterfaceDeclarations, TheObjectBaseAndItsCacheItemShareOneList)
{
  YARBO_LOAD_TEST_MODULE(module);
  const InterfaceDeclaration* base = FindInterface(module, "KaleidonObjectBaseInterface");
  const InterfaceDeclaration* item = FindInterface(module, "KaleidonObjectBaseCacheItemInterface");
  ASSERT_TRUE(base && item);
  // Compares the pointers and not the texts: both declarations refer to the same packed list, so a
  // change to that list changes both interfaces.
  EXPECT_EQ(base->_methodNames, item->_methodNames);
  // Counting through one of them is enough, since the other reads the same characters.
  EXPECT_EQ(NamesOf(*base).size(), 3u);
}

TEST(InterfaceDeclarations, TwoBaseListsHoldTheirBasesAndEndWithNull)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (const InterfaceRow& row : kInterfaces)
  {
    // Only rows with two bases go on, five in the table, because the base field is read below as a
    // list of pointers.
    if (row._bases.size() != 2)
      continue;
    SCOPED_TRACE(row._name);
    const InterfaceDeclaration* d = FindInterface(module, row._name);
    ASSERT_NE(d, nullptr);
    // With two bases the field points to an array of declaration pointers, here read directly and
    // not through the host's GetInterfaceBase.
    const auto* list = static_cast<const InterfaceDeclaration* const*>(d->_base);
    EXPECT_EQ(View(list[0]->_id), row._bases[0]);
    EXPECT_EQ(View(list[1]->_id), row._bases[1]);
    // The entry after the second base ends the list, so three pointers are stored for two bases.
    EXPECT_EQ(list[2], nullptr);
  }
}

} // namespace
} // namespace yarbo::testing
