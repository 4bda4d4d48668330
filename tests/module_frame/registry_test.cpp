// The family's 21 registries: definitions in interface_registration, declarations in the
// frameworks, the registries the host makes of them and their element types.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/registry/registries.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/definitions.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::testing {
namespace {

// The kind of thing a registry holds. It selects the data type that the host must report for the
// elements: a class reference or a component descriptor.
enum class Element
{
  Class,
  Component
};

struct RegistryRow
{
  const char* _name; // after "net.yarbo.kaleidon.registry."
  Element _element;
};

// The order is part of what is tested, because the tests pair row i with definition i and
// declaration i. The last row is the one registry that the private framework declares, so a new
// row for the Kaleidon framework has to go before it.
constexpr RegistryRow kRegistries[] = {
  {"kaleidonclasses", Element::Class},
  {"kaleidoncontextclasses", Element::Class},
  {"kaleidonselectortestclasses", Element::Class},
  {"kaleidoncameraclasses", Element::Class},
  {"kaleidondrawpassclasses", Element::Class},
  {"kaleidonilluminationmodelclasses", Element::Class},
  {"kaleidonilluminationmodelcacheitemcomponents", Element::Component},
  {"kaleidonlightclasses", Element::Class},
  {"kaleidonlightcacheitemcomponents", Element::Component},
  {"kaleidonlightletclasses", Element::Class},
  {"kaleidonposteffectclasses", Element::Class},
  {"kaleidonposteffectcacheitemcomponents", Element::Component},
  {"kaleidonprojectionclasses", Element::Class},
  {"kaleidonredrawhandlerclasses", Element::Class},
  {"kaleidonredrawhelperclasses", Element::Class},
  {"kaleidonstereomodeclasses", Element::Class},
  {"kaleidonstereomodecacheitemcomponents", Element::Component},
  {"kaleidonunittesttestclasses", Element::Class},
  {"kaleidonunittestspeedclasses", Element::Class},
  {"kaleidoncacheclasses", Element::Class},
  {"kaleidonnoiseclasses", Element::Class},
};

std::string RegistryId(const RegistryRow& row)
{
  return std::string("net.yarbo.kaleidon.registry.") + row._name;
}

// When the source file is not found the result is empty, so callers compare the size with the
// table before they index it. The cast relies on the filter by kind, which lets only registry
// definitions through.
std::vector<RegistryDefinition*> RegistryDefinitions(const ModuleUnderTest& module)
{
  std::vector<RegistryDefinition*> definitions;
  if (const SourceFileRecord* file = module.FindFile(kModuleId, "interface_registration.cpp"))
    for (RecordHead* definition : ModuleUnderTest::Definitions(*file, RECORD_REGISTRY))
      definitions.push_back(static_cast<RegistryDefinition*>(definition));
  return definitions;
}

// The 21 declarations in table order: the Kaleidon framework's 20, then the private one.
std::vector<DeclarationRecord*> RegistryDeclarations(const ModuleUnderTest& module)
{
  std::vector<DeclarationRecord*> declarations;
  for (const char* framework : {kKaleidonId, kPrivateId})
    for (RecordHead* declaration : module.Declarations(framework, RECORD_REGISTRY))
      declarations.push_back(static_cast<DeclarationRecord*>(declaration));
  return declarations;
}

TEST(Registries, DefinitionsKeepTheTablesOrderInInterfaceRegistration)
{
  // This comes first because it may skip the test. The module is unloaded when the variable goes
  // out of scope, so record pointers taken from it are good only inside this test.
  YARBO_LOAD_TEST_MODULE(module);
  const SourceFileRecord* file = module.FindFile(kModuleId, "interface_registration.cpp");
  ASSERT_NE(file, nullptr);
  const std::vector<RegistryDefinition*> definitions = RegistryDefinitions(module);
  // Stops the test on a wrong count, since the loop indexes the table with the position of each
  // definition.
  ASSERT_EQ(definitions.size(), std::size(kRegistries));
  for (std::size_t i = 0; i < definitions.size(); ++i)
  {
    SCOPED_TRACE(kRegistries[i]._name);
    const RegistryDefinition& definition = *definitions[i];
    EXPECT_EQ(View(definition._id), RegistryId(kRegistries[i]));
    EXPECT_EQ(definition._owner, file);
    EXPECT_EQ(definition._word, 0u);
    // These are the flags that Define gives when the caller adds none; a plain declaration has 1
    // instead.
    EXPECT_EQ(definition._flags, 0x201u);
    EXPECT_EQ(definition._reserved[0], 0u);
    EXPECT_EQ(definition._reserved[1], 0u);
    EXPECT_NE(definition._elementType, nullptr);
  }
}

TEST(Registries, DeclarationsCarryTheSameIdentifiersAsTheDefinitions)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<RegistryDefinition*> definitions = RegistryDefinitions(module);
  const std::vector<DeclarationRecord*> declarations = RegistryDeclarations(module);
  ASSERT_EQ(definitions.size(), std::size(kRegistries));
  ASSERT_EQ(declarations.size(), std::size(kRegistries));
  const SourceFileRecord* kaleidonRegister = module.FindFile(kKaleidonId, "register");
  // Occurrence 0 asks for the first file of that name in link order, as several files of one
  // record can share a name.
  const SourceFileRecord* privateRegister = module.FindFile(kPrivateId, "register", 0);
  for (std::size_t i = 0; i < declarations.size(); ++i)
  {
    SCOPED_TRACE(kRegistries[i]._name);
    const DeclarationRecord& declaration = *declarations[i];
    EXPECT_EQ(View(declaration._id), View(definitions[i]->_id));
    // The packed values are compared besides the text because they also carry bits that the text
    // does not show, such as the one for owned characters.
    EXPECT_EQ(declaration._id._packed, definitions[i]->_id._packed);
    EXPECT_EQ(declaration._id._packed, MakeId(RegistryId(kRegistries[i]))._packed);
    // Rows 0 to 19 belong to the register file of the Kaleidon framework, and row 20, the last, to
    // that of the private one.
    EXPECT_EQ(declaration._owner, i + 1 < declarations.size() ? kaleidonRegister : privateRegister);
    EXPECT_EQ(declaration._flags, 1u);
    EXPECT_EQ(declaration._reserved[0], 0u);
    EXPECT_EQ(declaration._reserved[1], 0u);
  }
}

TEST(Registries, ActivationMakesEachRegistryWithItsElementTypeAndResolvesItsDeclaration)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<RegistryDefinition*> definitions = RegistryDefinitions(module);
  const std::vector<DeclarationRecord*> declarations = RegistryDeclarations(module);
  ASSERT_EQ(definitions.size(), std::size(kRegistries));
  ASSERT_EQ(declarations.size(), std::size(kRegistries));
  for (std::size_t i = 0; i < std::size(kRegistries); ++i)
  {
    SCOPED_TRACE(kRegistries[i]._name);
    const Registry* registry = host::FindRegistryById(MakeId(RegistryId(kRegistries[i])));
    ASSERT_NE(registry, nullptr);
    // Activation stores the registry in the declaration, so code that goes through the declaration
    // reaches the same object as a lookup by identifier.
    EXPECT_EQ(declarations[i]->_value, registry);
    const DataType element = host::GetRegistryElementType(registry);
    ASSERT_NE(element, nullptr);
    // The data types are compared by address: the host must use the very type that the holder of
    // the definition carries, not an equal one.
    EXPECT_EQ(element, definitions[i]->_elementType()._type);
    EXPECT_EQ(element->_id,
              kRegistries[i]._element == Element::Class ? kClassReferenceTypeId : kComponentDescriptorTypeId);
  }
  // Ending the module clears the declarations while its records are still mapped, so they can be
  // read here. The unload follows only when the test variable is destroyed.
  host::EndModule(module.Module());
  for (const DeclarationRecord* declaration : declarations)
    EXPECT_EQ(declaration->_value, nullptr) << View(declaration->_id);
}

TEST(Registries, UnitTestAndComponentRegistriesShareOneHolderEachOthersOwnOne)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<RegistryDefinition*> definitions = RegistryDefinitions(module);
  ASSERT_EQ(definitions.size(), std::size(kRegistries));
  std::set<const LazyDataTypeHolder*> holders;
  const LazyDataTypeHolder* unitTest = nullptr;
  const LazyDataTypeHolder* component = nullptr;
  for (std::size_t i = 0; i < definitions.size(); ++i)
  {
    SCOPED_TRACE(kRegistries[i]._name);
    LazyDataTypeHolder& holder = definitions[i]->_elementType();
    EXPECT_EQ(&definitions[i]->_elementType(), &holder) << "the same holder on every call";
    const std::string_view name = kRegistries[i]._name;
    // Picks the shared holder that this row must agree with, or null for a registry with a holder
    // of its own. The two unit test registries form one group and the four component registries
    // the other.
    const LazyDataTypeHolder** group = name.starts_with("kaleidonunittest")            ? &unitTest
                                       : kRegistries[i]._element == Element::Component ? &component
                                                                                       : nullptr;
    if (group)
    {
      // The first registry of a group sets the holder, and the later ones are compared with it.
      if (!*group)
        *group = &holder;
      EXPECT_EQ(&holder, *group);
    }
    holders.insert(&holder);
  }
  // Of the 21 registries, 2 share one holder and 4 share another, which leaves 15 with their own:
  // 15 + 2 = 17. A smaller set would mean that some registry shares a holder it should not.
  EXPECT_EQ(holders.size(), 17u) << "21 registries, of which two groups share a holder";
}

TEST(Registries, NoiseAndProjectionHoldersHangOffTheModuleTheOthersOffTheKaleidonFramework)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<RegistryDefinition*> definitions = RegistryDefinitions(module);
  ASSERT_EQ(definitions.size(), std::size(kRegistries));
  auto holdersOf = [&](const char* recordId) {
    std::set<const LazyDataTypeHolder*> holders;
    for (const LazyDataTypeHolder* h = module.FindRecord(recordId)->_lazyInitializers; h; h = h->_next)
      holders.insert(h);
    return holders;
  };
  // Both lists are read before the loop asks any definition for its holder, so a holder found in
  // them was linked while the module was loaded and not by this test.
  const std::set<const LazyDataTypeHolder*> moduleHolders = holdersOf(kModuleId);
  const std::set<const LazyDataTypeHolder*> frameworkHolders = holdersOf(kKaleidonId);
  // Of the 17 different holders, the two for noise and projection hang off the module, which
  // leaves 15 here. The length of the module's own list is not checked.
  EXPECT_EQ(frameworkHolders.size(), 15u);
  for (std::size_t i = 0; i < definitions.size(); ++i)
  {
    SCOPED_TRACE(kRegistries[i]._name);
    const LazyDataTypeHolder* holder = &definitions[i]->_elementType();
    const std::string_view name = kRegistries[i]._name;
    // The owner of a holder does not follow from where the registry is declared: projection is
    // declared in the Kaleidon framework and noise in the private one, yet both holders belong to
    // the module.
    const Bool ownedByModule = name == "kaleidonnoiseclasses" || name == "kaleidonprojectionclasses";
    EXPECT_EQ(moduleHolders.contains(holder), ownedByModule);
    EXPECT_EQ(frameworkHolders.contains(holder), !ownedByModule);
    EXPECT_TRUE(holder->_once);
  }
}

// One expected declaration: the framework record that lists it, its kind and its identifier. The
// kind matters because value and class declarations stand mixed in one list.
struct ValueDeclarationRow
{
  const char* _record;
  UInt32 _kind;
  const char* _id;
};

// In order of declaration.
constexpr ValueDeclarationRow kValueDeclarations[] = {
  {kKaleidonId, RECORD_VALUE, "net.yarbo.kaleidon.framebufferloadop"},
  {kKaleidonId, RECORD_CLASS, "net.yarbo.kaleidon.drawpassclass.base"},
  {kKaleidonId, RECORD_VALUE, "net.yarbo.kaleidon.error.kaleidon"},
  {kKaleidonId, RECORD_VALUE, "net.yarbo.kaleidon.kaleidonspecification"},
  {kKaleidonId, RECORD_VALUE, "net.yarbo.kaleidon.kaleidonprogramfactoryspecification"},
  {kKaleidonId, RECORD_VALUE, "net.yarbo.kaleidon.framebuffertexturehandle"},
  {kKaleidonId, RECORD_VALUE, "net.yarbo.kaleidon.kaleidonfinishednotificationdata"},
  {kPrivateId, RECORD_CLASS, "net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility"},
  {kPrivateId, RECORD_CLASS, "net.yarbo.kaleidon.kaleidonnoiseclass.future_version"},
  {kPrivateId, RECORD_VALUE, "net.yarbo.kaleidon.programfactoryuniformglobal"},
  {kPrivateId, RECORD_VALUE, "net.yarbo.kaleidon.programfactorytextureglobal"},
  {kPrivateId, RECORD_VALUE, "net.yarbo.kaleidon.programfactorybufferglobal"},
  {kPrivateId, RECORD_VALUE, "net.yarbo.kaleidon.programfactoryimagebufferglobal"},
  {kPrivateId, RECORD_VALUE, "net.yarbo.kaleidon.programfactoryattributeinfo"},
  {kPrivateId, RECORD_VALUE, "net.yarbo.kaleidon.programfactoryparameterhandledata"},
  {kPrivateId, RECORD_VALUE, "net.yarbo.kaleidon.programfactoryparameterhandles"},
};

TEST(Registries, ValueAndClassDeclarationsStandInOrderAmongThem)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (const char* recordId : {kKaleidonId, kPrivateId})
  {
    SCOPED_TRACE(recordId);
    std::vector<const ValueDeclarationRow*> expected;
    // The table covers both frameworks, so each pass keeps only its own rows, in table order: 7
    // for the Kaleidon framework and 9 for the private one.
    for (const ValueDeclarationRow& row : kValueDeclarations)
      if (std::string_view(row._record) == recordId)
        expected.push_back(&row);
    std::vector<RecordHead*> found;
    for (RecordHead* declaration : host::DeclarationsInOrder(*module.FindRecord(recordId)))
      if (declaration->_kind == RECORD_VALUE || declaration->_kind == RECORD_CLASS)
        found.push_back(declaration);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
    {
      SCOPED_TRACE(expected[i]->_id);
      EXPECT_EQ(found[i]->_kind, expected[i]->_kind);
      EXPECT_EQ(View(found[i]->_id), expected[i]->_id);
      EXPECT_EQ(found[i]->_flags, 1u);
    }
  }
}

} // namespace
} // namespace yarbo::testing
