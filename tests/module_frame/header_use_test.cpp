// The uses of family headers that the module's hand-written files record.
#include <gtest/gtest.h>

#include "tests/module_frame/module_under_test.h"

namespace yarbo::testing {
namespace {

// Checks which declarations from family headers each hand-written source file of the module
// records as used, and in what order. Each test loads the module, finds source file records by
// name and walks their header uses through the host. The first test compares them with the rows of
// kUses, the second counts the value declarations over the whole module, and the third shows that
// files share declaration records but not use records. The order of the rows in kUses matters
// within one file, as they are matched by index.
struct UseRow
{
  const char* _file;
  const char* _header; // a name ending in this
  // The declaration: an interface (identifier after "net.yarbo.kaleidon.interface.") or a
  // value declaration of the frameworks (its full identifier).
  const char* _declaration;
};

// Compared as the end of the recorded name, so the relative part at the front has to be present in
// the record too.
constexpr const char* kProgramFactoryHeader =
  "../../frameworks/private_kaleidon_general.framework/source/yarbo/kd_programfactory";
// Starts with a slash, so the match begins at a whole directory name and whatever path precedes it
// is ignored.
constexpr const char* kKaleidonTypesHeader = "/frameworks/kaleidon.framework/source/yarbo/kaleidon_types";

// Each file's uses in the order it records them.
constexpr UseRow kUses[] = {
  {"kd_error_impl.cpp", "yarbo/kaleidon_error", "kaleidonerror"},
  {"kd_programfactory_noise_impl.cpp", "yarbo/kaleidon_object_base", "kaleidonbaseobject"},
  {"kd_programfactory_noise_impl.cpp", "yarbo/kaleidon_object_base", "kaleidonbaseobjectcacheitem"},
  {"kd_programfactory_noise_impl.cpp", "yarbo/kaleidon_programfactory", "kaleidonprogramfactory"},
  {"kd_programfactory_noise_impl.cpp", "yarbo/kaleidon_programfactory", "kaleidonprogramfactorycacheitem"},
  {"kd_programfactory_noise_impl.cpp", "yarbo/kd_programfactory_noise", "kaleidonnoise"},
  {"kd_projection_impl.cpp", "yarbo/kaleidon_projection", "kaleidonprojection"},
  {"kd_register.cpp", "yarbo/kaleidon_object_base", "kaleidonbaseobject"},
  {"kd_register.cpp", "yarbo/kaleidon_object_base", "kaleidonbaseobjectcacheitem"},
  {"kd_register.cpp", "yarbo/kaleidon_programfactory", "kaleidonprogramfactory"},
  {"kd_register.cpp", "yarbo/kaleidon_programfactory", "kaleidonprogramfactorycacheitem"},
  {"kd_register.cpp", "yarbo/kaleidon_commandbuffer", "kaleidoncommandbuffer"},
  {"kd_register.cpp", "yarbo/kaleidon_commandbuffer", "kaleidoncommandbuffercacheitem"},
  {"kd_register.cpp", "yarbo/kaleidon_commandlist", "kaleidoncommandlist"},
  {"kd_register.cpp", kProgramFactoryHeader, "net.yarbo.kaleidon.programfactoryuniformglobal"},
  {"kd_register.cpp", kProgramFactoryHeader, "net.yarbo.kaleidon.programfactorytextureglobal"},
  {"kd_register.cpp", kProgramFactoryHeader, "net.yarbo.kaleidon.programfactorybufferglobal"},
  {"kd_register.cpp", kProgramFactoryHeader, "net.yarbo.kaleidon.programfactoryimagebufferglobal"},
  {"kd_register.cpp", kProgramFactoryHeader, "net.yarbo.kaleidon.programfactoryparameterhandledata"},
  {"kd_register.cpp", kProgramFactoryHeader, "net.yarbo.kaleidon.programfactoryparameterhandles"},
  {"kd_register.cpp", kProgramFactoryHeader, "net.yarbo.kaleidon.programfactoryattributeinfo"},
  {"kd_register.cpp", kKaleidonTypesHeader, "net.yarbo.kaleidon.framebuffertexturehandle"},
  {"kd_register.cpp", kKaleidonTypesHeader, "net.yarbo.kaleidon.kaleidonfinishednotificationdata"},
};

Bool EndsWith(std::string_view text, std::string_view end)
{
  // The size is tested first because the subtraction is unsigned and would wrap for a text shorter
  // than the ending. Equal strings match, and an empty ending matches any text.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The value declaration `id` of one of the module's frameworks, or null.
const RecordHead* FindValueDeclaration(const ModuleUnderTest& module, std::string_view id)
{
  // The Kaleidon framework is searched before the private one, and the first declaration with this
  // identifier is returned.
  for (const char* framework : {kKaleidonId, kPrivateId})
    for (const RecordHead* declaration : module.Declarations(framework, RECORD_VALUE))
      if (View(declaration->_id) == id)
        return declaration;
  return nullptr;
}

TEST(HeaderUses, EachHandWrittenFileRecordsItsFamilyHeaderUsesInOrder)
{
  YARBO_LOAD_TEST_MODULE(module);
  // Three of these names, interface_registration.cpp, register and
  // kd_performance_handler_nvtx.cpp, have no row in kUses. For them the expected list stays empty
  // and the test proves that they record no use.
  for (const char* name :
       {"interface_registration.cpp", "register", "kd_error_impl.cpp", "kd_performance_handler_nvtx.cpp",
        "kd_programfactory_noise_impl.cpp", "kd_projection_impl.cpp", "kd_register.cpp"})
  {
    SCOPED_TRACE(name);
    const SourceFileRecord* file = module.FindFile(kModuleId, name);
    ASSERT_NE(file, nullptr);
    std::vector<const UseRow*> expected;
    // Collects the file's rows in table order. The name is compared as a string view so that the
    // characters count and not the pointers.
    for (const UseRow& row : kUses)
      if (std::string_view(row._file) == name)
        expected.push_back(&row);
    const std::vector<HeaderUseRecord*> uses = host::HeaderUsesInOrder(*file);
    // Has to hold before the loop, which reads both lists with one index.
    ASSERT_EQ(uses.size(), expected.size());
    for (std::size_t i = 0; i < uses.size(); ++i)
    {
      SCOPED_TRACE(expected[i]->_declaration);
      EXPECT_TRUE(EndsWith(uses[i]->_header, expected[i]->_header)) << uses[i]->_header;
      EXPECT_EQ(uses[i]->_file, file);
      EXPECT_EQ(uses[i]->_flags, 0);
      // Stops at a null declaration. This also keeps the comparison below from passing with null
      // on both sides when the lookup finds nothing.
      ASSERT_NE(uses[i]->_declaration, nullptr);
      const std::string_view declared = expected[i]->_declaration;
      // The prefix selects the check: a full identifier names a value declaration, while a short
      // one such as kaleidonerror is an interface and gets its prefix added below.
      if (declared.starts_with("net."))
      {
        // Compares addresses: the use must point at the framework's own record, not at another one
        // with the same identifier.
        EXPECT_EQ(uses[i]->_declaration, FindValueDeclaration(module, declared));
      }
      else
      {
        EXPECT_EQ(uses[i]->_declaration->_kind, RECORD_INTERFACE);
        EXPECT_EQ(View(uses[i]->_declaration->_id), "net.yarbo.kaleidon.interface." + std::string(declared));
      }
    }
  }
}

TEST(HeaderUses, TheNineDataTypeDeclarationUsesAppearOnceInTheModuleUnderKdRegister)
{
  YARBO_LOAD_TEST_MODULE(module);
  Int count = 0;
  // Goes through every record in the module's chain and every source file in it, so a value
  // declaration used by a file outside kUses would be counted as well.
  for (ModuleRecord* record : host::ChainFromHead(module.Export()))
    for (SourceFileRecord* file : host::SourceFilesInLinkOrder(*record))
      for (HeaderUseRecord* use : host::HeaderUsesInOrder(*file))
        if (use->_declaration->_kind == RECORD_VALUE)
        {
          ++count;
          EXPECT_EQ(View(file->_id), "kd_register.cpp");
        }
  // Seven come from the program factory header and two from the Kaleidon types header, as in
  // kUses.
  EXPECT_EQ(count, 9);
}

TEST(HeaderUses, TwoFilesUsingOneDeclarationPointAtTheSameRecord)
{
  YARBO_LOAD_TEST_MODULE(module);
  const SourceFileRecord* noise = module.FindFile(kModuleId, "kd_programfactory_noise_impl.cpp");
  const SourceFileRecord* types = module.FindFile(kModuleId, "kd_register.cpp");
  ASSERT_NE(noise, nullptr);
  ASSERT_NE(types, nullptr);
  const std::vector<HeaderUseRecord*> noiseUses = host::HeaderUsesInOrder(*noise);
  const std::vector<HeaderUseRecord*> typeUses = host::HeaderUsesInOrder(*types);
  ASSERT_GE(noiseUses.size(), 4u);
  ASSERT_GE(typeUses.size(), 4u);
  // In kUses both files begin with the same four interfaces: the base object, its cache item, the
  // program factory and its cache item. A change to the order of either file's first uses breaks
  // this pairing.
  for (std::size_t i = 0; i < 4; ++i)
  {
    EXPECT_EQ(noiseUses[i]->_declaration, typeUses[i]->_declaration);
    // Each file has its own use record, even where the declaration behind it is shared.
    EXPECT_NE(noiseUses[i], typeUses[i]);
  }
}

} // namespace
} // namespace yarbo::testing
