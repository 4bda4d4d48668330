// The export record, the chain of module and framework records, their dependency lists and
// their source files, as static initialisation leaves them.
#include <gtest/gtest.h>

#include "tests/module_frame/module_under_test.h"
#include "yarbo/binary_glue.h"

namespace yarbo::testing {
namespace {

// One expected record of the chain; the position in the table is checked too, not just the
// presence of the record.
struct ChainRow
{
  const char* _id;
  UInt32 _flags;
};

// Head first: the record declared last.
constexpr ChainRow kChain[] = {
  {"net.yarbo.image.framework", 134221824},
  {"net.yarbo.math.framework", 134221824},
  {"net.yarbo.private_kaleidon_general.framework", 4096},
  {"net.yarbo.performancemonitor.framework", 4096},
  {"net.yarbo.kaleidon.framework", 4096},
  {"net.yarbo.core.framework", 134221824},
  {"net.yarbo.kaleidon_general", 0},
};

TEST(ModuleChain, ExportRecordHoldsItsSixWords)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ExportRecord& exported = module.Export();
  EXPECT_EQ(exported._magic, 23004u);
  ASSERT_NE(exported._chain, nullptr);
  EXPECT_EQ(View(exported._chain->_id), "net.yarbo.image.framework");
  // The export record itself carries an empty identifier; the names are found on the records of
  // its chain.
  EXPECT_EQ(exported._id._chars, nullptr);
  EXPECT_EQ(exported._id._packed, 0u);
  EXPECT_EQ(exported._reserved, 0u);
  // Once the module is loaded, the hook holds the host's own function, through which a module can
  // have a record started before its turn.
  EXPECT_EQ(exported._getInitializer, &host::InitializeRecord);
  EXPECT_EQ(exported._hostWords[0], 0u);
  EXPECT_EQ(exported._hostWords[1], 0u);
}

TEST(ModuleChain, RunsImageMathPrivatePerformanceMonitorKaleidonCoreModule)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<ModuleRecord*> chain = host::ChainFromHead(module.Export());
  // The loop below indexes kChain by the chain's length, so a longer chain has to stop the test
  // here.
  ASSERT_EQ(chain.size(), std::size(kChain));
  for (std::size_t i = 0; i < chain.size(); ++i)
  {
    SCOPED_TRACE(kChain[i]._id);
    EXPECT_EQ(View(chain[i]->_id), kChain[i]._id);
    EXPECT_EQ(chain[i]->_kind, RECORD_MODULE);
    EXPECT_EQ(chain[i]->_flags, kChain[i]._flags);
    EXPECT_EQ(chain[i]->_export, &module.Export());
    // The identifiers refer to characters they do not own, so there is nothing for them to free.
    EXPECT_FALSE(chain[i]->_id.OwnsChars());
  }
  // The module's own record comes last and ends the list.
  EXPECT_EQ(chain.back()->_chainNext, nullptr);
}

TEST(ModuleChain, EachRecordIsADefinitionOfTheRegisterFileThatDeclaresIt)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (const ChainRow& row : kChain)
  {
    SCOPED_TRACE(row._id);
    const ModuleRecord* record = module.FindRecord(row._id);
    ASSERT_NE(record, nullptr);
    // The cast relies on the owner being a source file record; the name "register" and the way
    // back through _module confirm that it is the right one.
    const auto* owner = static_cast<const SourceFileRecord*>(record->_owner);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(View(owner->_id), "register");
    EXPECT_EQ(owner->_module, record);
    const std::vector<RecordHead*> definitions = ModuleUnderTest::Definitions(*owner, RECORD_MODULE);
    ASSERT_EQ(definitions.size(), 1u);
    EXPECT_EQ(definitions[0], record);
  }
}

TEST(ModuleChain, ModuleRecordIsTheOnlyDefinitionOfTheModulesRegister)
{
  YARBO_LOAD_TEST_MODULE(module);
  const SourceFileRecord* registerFile = module.FindFile(kModuleId, "register");
  ASSERT_NE(registerFile, nullptr);
  // Unlike the test above, this asks for definitions of every kind, so a class or value defined in
  // the same file would raise the count to 2.
  const std::vector<RecordHead*> definitions = host::DefinitionsOf(*registerFile);
  ASSERT_EQ(definitions.size(), 1u);
  EXPECT_EQ(definitions[0], module.FindRecord(kModuleId));
  EXPECT_EQ(registerFile->_uses, nullptr);
}

struct DependencyRow
{
  const char* _record;
  // A vector, because the lists differ in length: eight identifiers for the module, three for
  // kaleidon and six for the private framework.
  std::vector<const char*> _dependencies;
};

TEST(ModuleChain, DependencyListsHoldTheirIdentifiersInOrder)
{
  const DependencyRow rows[] = {
    {kModuleId,
     {"net.yarbo.core.framework", "net.yarbo.kaleidon.framework", "net.yarbo.kaleidon_misc.framework",
      "net.yarbo.gui.framework", "net.yarbo.image.framework", "net.yarbo.math.framework",
      "net.yarbo.performancemonitor.framework", "net.yarbo.private_kaleidon_general.framework"}},
    {kKaleidonId, {"net.yarbo.core.framework", "net.yarbo.image.framework", "net.yarbo.math.framework"}},
    {kPrivateId,
     {"net.yarbo.core.framework", "net.yarbo.kaleidon.framework", "net.yarbo.kaleidon_misc.framework",
      "net.yarbo.gui.framework", "net.yarbo.image.framework", "net.yarbo.math.framework"}},
  };
  YARBO_LOAD_TEST_MODULE(module);
  for (const DependencyRow& row : rows)
  {
    SCOPED_TRACE(row._record);
    const ModuleRecord* record = module.FindRecord(row._record);
    ASSERT_NE(record, nullptr);
    // The list is read through a pointer with a separate count, so the count must match before
    // entries are indexed.
    ASSERT_EQ(record->_dependencyCount, static_cast<Int>(row._dependencies.size()));
    for (std::size_t i = 0; i < row._dependencies.size(); ++i)
    {
      const Id& dependency = record->_dependencies[i];
      EXPECT_EQ(View(dependency), row._dependencies[i]);
      // The packed word is stored beside the characters, so it is compared on its own; the right
      // text with a wrong packed word would pass the check above.
      EXPECT_EQ(dependency._packed, MakeId(row._dependencies[i])._packed);
      EXPECT_FALSE(dependency.OwnsChars());
    }
  }
}

struct SourceFileRow
{
  const char* _record;
  const char* _name;
  UInt32 _flags; // as passed; the routine adds 0x201
};

// In link order.
constexpr SourceFileRow kSourceFiles[] = {
  {kModuleId, "interface_registration.cpp", 33554432},
  {kModuleId, "register", 256},
  {kModuleId, "kd_error_impl.cpp", 0},
  {kModuleId, "kd_performance_handler_nvtx.cpp", 0},
  {kModuleId, "kd_programfactory_noise_impl.cpp", 0},
  {kModuleId, "kd_projection_impl.cpp", 0},
  {kModuleId, "kd_register.cpp", 0},
  {kKaleidonId, "register", 256},
  {kKaleidonId, "kaleidon_specification.cpp", 0},
  {kPrivateId, "register", 256},
  {kPrivateId, "register", 256},
  {kPrivateId, "kd_programfactory.cpp", 0},
};

TEST(ModuleChain, SourceFilesBelongToTheirRecordsInLinkOrder)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (const char* recordId : {kModuleId, kKaleidonId, kPrivateId})
  {
    SCOPED_TRACE(recordId);
    const ModuleRecord* record = module.FindRecord(recordId);
    ASSERT_NE(record, nullptr);
    // Picking the rows of one record keeps their table order, so files are compared place by
    // place. The private framework's two "register" rows are thus matched by position and not by
    // name.
    std::vector<const SourceFileRow*> expected;
    for (const SourceFileRow& row : kSourceFiles)
      if (std::string_view(row._record) == recordId)
        expected.push_back(&row);
    const std::vector<SourceFileRecord*> files = host::SourceFilesInLinkOrder(*record);
    ASSERT_EQ(files.size(), expected.size());
    for (std::size_t i = 0; i < files.size(); ++i)
    {
      SCOPED_TRACE(expected[i]->_name);
      EXPECT_EQ(View(files[i]->_id), expected[i]->_name);
      EXPECT_EQ(files[i]->_kind, RECORD_SOURCE_FILE);
      // A "register" file passed 256 ends up with 256 | 513 = 769, and a file passed 0 with 513.
      EXPECT_EQ(files[i]->_flags, expected[i]->_flags | 0x201u);
      // A source file record is its own owner, whereas a module record is owned by its register
      // file.
      EXPECT_EQ(files[i]->_owner, files[i]);
      EXPECT_EQ(files[i]->_module, record);
    }
  }
}

TEST(ModuleChain, ThePrivateFrameworksTwoRegisterFilesAreToldApartByTheirPlace)
{
  YARBO_LOAD_TEST_MODULE(module);
  // The last argument picks among files of the same name, counting from 0.
  const SourceFileRecord* first = module.FindFile(kPrivateId, "register", 0);
  const SourceFileRecord* second = module.FindFile(kPrivateId, "register", 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The identifiers are equal although the records differ, so a lookup by name alone could not
  // tell the two files apart.
  EXPECT_EQ(first->_id, second->_id);
  // The first declares the noise registry, the second the framework record.
  EXPECT_EQ(ModuleUnderTest::Definitions(*first, RECORD_MODULE).size(), 0u);
  EXPECT_EQ(ModuleUnderTest::Definitions(*second, RECORD_MODULE).size(), 1u);
}

TEST(ModuleChain, CoreRegisterPublishesOneHostInterfaceUsePerTableAndTheGlue)
{
  YARBO_LOAD_TEST_MODULE(module);
  const SourceFileRecord* core = module.FindFile(kCoreId, "register");
  ASSERT_NE(core, nullptr);
  std::vector<HostInterfaceReference*> tables;
  for (RecordHead* use : ModuleUnderTest::Definitions(*core, RECORD_HOST_INTERFACE))
  {
    // The use record only points at the reference; both carry the identifier, and the two must
    // agree.
    auto* reference = static_cast<HostInterfaceUseRecord*>(use)->_reference;
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(use->_id, reference->_id);
    EXPECT_EQ(use->_flags, 0x201u);
    tables.push_back(reference);
  }
  // Every table of the module's glue, each once.
  const std::vector<HostInterfaceUseRecord*> uses = host::GetHostInterfaceUses(module.Module());
  ASSERT_EQ(uses.size(), tables.size());
  // Needed before tables.back() below, which is undefined on an empty vector.
  ASSERT_FALSE(tables.empty());
  Int listed = 0;
  // Follows the links from the reference published last. The count matches only if that one heads
  // the list; starting from a later link would miss those before it.
  for (HostInterfaceReference* r = tables.back(); r; r = r->_next)
    ++listed;
  EXPECT_EQ(listed, static_cast<Int>(tables.size()));
  const std::vector<RecordHead*> glue = ModuleUnderTest::Definitions(*core, RECORD_VALUE);
  ASSERT_EQ(glue.size(), 1u);
  EXPECT_EQ(glue[0]->_id, kBinaryGlueId);
  // Compares addresses, so the value defined in this file has to be the very glue record the
  // module uses and not a second one with the same identifier.
  EXPECT_EQ(glue[0], &module.Glue());
}

} // namespace
} // namespace yarbo::testing
