// The loader: what it refuses, what activation fills in, what unload undoes, and the one
// symbol the module exports.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <string>

#include "host/loader/configuration.h"
#include "host/memory/allocator.h"
#include "host/objects/object_system.h"
#include "host/registry/registries.h"
#include "host/runtime.h"
#include "tests/harness/live_blocks.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/elf_bytes.h"

namespace yarbo::testing {
namespace {

// One refusal to provoke. A path may have two rows when a varying part, such as the address in the
// misaligned case, separates the two fixed parts of its message.
struct RefusalRow
{
  const char* _path;
  const char* _message; // a part of the error's message
};

TEST(Loader, RefusesWhatIsNoModuleAndKeepsNothing)
{
  const RefusalRow rows[] = {
    {"/nonexistent/kaleidon_general.so", "cannot load module /nonexistent/kaleidon_general.so: "},
    {YARBO_FIXTURE_NO_EXPORT, "is no yarbo module: it exports no g_yarbo"},
    {YARBO_FIXTURE_WRONG_MAGIC, "is no yarbo module: word 0 of g_yarbo is 1, not 23004"},
    {YARBO_FIXTURE_BROKEN_CHAIN,
     "has malformed records: record net.yarbo.broken.framework in the chain is no module or framework record"},
    {YARBO_FIXTURE_NO_GLUE, "has no binary glue record"},
    // A g_yarbo that passes the magic test but is no export record, or points where no record is.
    {YARBO_FIXTURE_INT_EXPORT, "cannot load module " YARBO_FIXTURE_INT_EXPORT
                               ": its g_yarbo is 4 bytes, smaller than an export record (64 bytes)"},
    {YARBO_FIXTURE_FUNCTION_EXPORT,
     "cannot load module " YARBO_FIXTURE_FUNCTION_EXPORT ": its g_yarbo is no data object"},
    {YARBO_FIXTURE_FOREIGN_EXPORT,
     "cannot load module " YARBO_FIXTURE_FOREIGN_EXPORT ": its g_yarbo lies outside its loaded segments"},
    {YARBO_FIXTURE_WILD_CHAIN,
     "cannot load module " YARBO_FIXTURE_WILD_CHAIN ": its record pointer 0x10 lies outside its loaded segments"},
    {YARBO_FIXTURE_MISALIGNED_LIST, "cannot load module " YARBO_FIXTURE_MISALIGNED_LIST ": its record pointer 0x"},
    {YARBO_FIXTURE_MISALIGNED_LIST, " is not aligned for its record"},
  };
  for (const RefusalRow& row : rows)
  {
    SCOPED_TRACE(row._path);
    // A current error can hold blocks, so the one left by the previous row is dropped before the
    // baseline is taken.
    SystemInterface::SetCurrentError(Error());
    const Int live = host::GetLiveBlockCount();
    {
      // The result lives in an inner block so that its error is gone before the live blocks are
      // compared.
      Result<host::LoadedModule*> loaded = host::LoadModule(row._path);
      ASSERT_FALSE(loaded.IsOk());
      EXPECT_TRUE(loaded.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
      EXPECT_NE(ErrorText(loaded.GetError()).find(row._message), std::string::npos) << ErrorText(loaded.GetError());
    }
    // The failed load may also have left its error current; it would otherwise show up as blocks
    // the loader kept.
    SystemInterface::SetCurrentError(Error());
    EXPECT_EQ(host::GetLoadedModuleCount(), 0);
    EXPECT_EQ(host::GetLiveBlockCount(), live);
  }
}

// One damaged file to write and load. The reason is compared as a prefix, so a row can stop before
// a part that depends on the build, such as the segment number in the row cut at 20000 bytes.
struct FileRefusalRow
{
  const char* _name;
  std::string _bytes;
  std::string _reason; // the message after "cannot load module PATH: "
};

// `dlopen` maps a truncated file's segments and dies of SIGBUS touching them, so the loader
// checks the file first, and names it.
TEST(Loader, RefusesAFileThatIsNoWholeSharedObjectOfThisMachineBeforeOpeningIt)
{
  // The rows from class32.so on derive from this loadable module and alter one aspect each, so the
  // reason given can be traced to that change.
  const std::string module = ReadFileBytes(YARBO_TEST_MODULE);
  ASSERT_GT(module.size(), sizeof(Elf64_Ehdr));
  // Overwrites bytes in a copy and does not grow it, so the range must lie inside the file. For
  // e_machine, at offset 18, the two bytes 18 and 19 become 183.
  auto patched = [&](std::size_t at, const void* bytes, std::size_t size) {
    std::string copy = module;
    std::memcpy(copy.data() + at, bytes, size);
    return copy;
  };
  const unsigned char class32 = ELFCLASS32;
  const Elf64_Half aarch64 = EM_AARCH64;
  const Elf64_Half executable = ET_EXEC;
  const Elf64_Half shortEntries = 32;
  const std::size_t end = EndOfLoadableSegments(module);
  // The row cut at 20000 bytes loses part of a loadable segment only if those segments reach
  // beyond that byte.
  ASSERT_GT(end, 20000u);
  const std::string size = std::to_string(module.size());
  // The segment that ends last moved to the last program header, the file cut before its end.
  const std::size_t lastHeader = ElfHeaderOf(module).e_phnum - 1;
  std::string lastLoadableInLastHeader = module;
  // Both copies read from the untouched module, so the two headers swap without a temporary. If
  // the segment already has the last header, nothing changes. A check that stopped one header
  // early would accept this file.
  std::memcpy(lastLoadableInLastHeader.data() + ProgramHeaderOffset(module, lastHeader),
              module.data() + ProgramHeaderOffset(module, LastLoadableSegment(module)), sizeof(Elf64_Phdr));
  std::memcpy(lastLoadableInLastHeader.data() + ProgramHeaderOffset(module, LastLoadableSegment(module)),
              module.data() + ProgramHeaderOffset(module, lastHeader), sizeof(Elf64_Phdr));
  // Bounds whose sum wraps past 2^64 to a small number inside the file.
  const Elf64_Off tableOffsetThatWraps = ~Elf64_Off{0} - 7;
  const std::size_t wrappingSegment = LastLoadableSegment(module);
  // The complement of the offset is 2^64 - 1 - offset, so offset plus size is 2^64 + 16 and wraps
  // to 16, well inside the file.
  const Elf64_Xword sizeThatWraps = ~ProgramHeaderOf(module, wrappingSegment).p_offset + 17;
  // The header-only row keeps exactly the 64 bytes of the ELF header, and the rows cut at end - 1
  // lack just the last loadable byte, which pins the bound exactly. The wrapping rows keep the
  // full length, so their messages name the module's real size.
  const FileRefusalRow rows[] = {
    {"empty.so", "", "it is no ELF file"},
    {"text.so", "not a shared object\n", "it is no ELF file"},
    {"class32.so", patched(EI_CLASS, &class32, 1),
     "it is an ELF file of 32-bit class, not this machine's 64-bit class"},
    {"aarch64.so", patched(offsetof(Elf64_Ehdr, e_machine), &aarch64, 2),
     "it is an ELF file for machine 183, not this machine's 62"},
    {"executable.so", patched(offsetof(Elf64_Ehdr, e_type), &executable, 2),
     "it is an ELF file of type 2, not a shared object"},
    {"entries.so", patched(offsetof(Elf64_Ehdr, e_phentsize), &shortEntries, 2),
     "its program headers are 32 bytes each, not 56"},
    {"header_only.so", module.substr(0, sizeof(Elf64_Ehdr)),
     "it ends at byte 64, before the end of its program headers"},
    {"cut_early.so", module.substr(0, 20000), "it ends at byte 20000, before the end of its loadable segment "},
    {"cut_late.so", module.substr(0, end - 1),
     "it ends at byte " + std::to_string(end - 1) + ", before the end of its loadable segment "},
    {"last_header.so", lastLoadableInLastHeader.substr(0, end - 1),
     "it ends at byte " + std::to_string(end - 1) + ", before the end of its loadable segment " +
       std::to_string(lastHeader) + " at byte " + std::to_string(end)},
    {"table_wraps.so", patched(offsetof(Elf64_Ehdr, e_phoff), &tableOffsetThatWraps, sizeof(Elf64_Off)),
     "it ends at byte " + size + ", before the end of its program headers"},
    {"segment_wraps.so",
     patched(ProgramHeaderOffset(module, wrappingSegment) + offsetof(Elf64_Phdr, p_filesz), &sizeThatWraps,
             sizeof(Elf64_Xword)),
     "it ends at byte " + size + ", before the end of its loadable segment " + std::to_string(wrappingSegment) +
       " (beyond any file)"},
  };
  for (const FileRefusalRow& row : rows)
  {
    const std::string path = ::testing::TempDir() + "loader_test_" + row._name;
    SCOPED_TRACE(path);
    WriteFileBytes(path, row._bytes);
    SystemInterface::SetCurrentError(Error());
    const Int live = host::GetLiveBlockCount();
    {
      Result<host::LoadedModule*> loaded = host::LoadModule(path.c_str());
      ASSERT_FALSE(loaded.IsOk());
      EXPECT_TRUE(loaded.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
      // Searching backwards from position 0 can match only at the start, so this is a starts-with
      // test: the message must name the path first and then this reason.
      EXPECT_EQ(ErrorText(loaded.GetError()).rfind("cannot load module " + path + ": " + row._reason, 0), 0u)
        << ErrorText(loaded.GetError());
    }
    std::remove(path.c_str());
    SystemInterface::SetCurrentError(Error());
    EXPECT_EQ(host::GetLoadedModuleCount(), 0);
    EXPECT_EQ(host::GetLiveBlockCount(), live);
  }
}

// `dlopen` searches the library directories for a name without a slash, so handing the name on
// unchanged would find libc. The message expected here is the system's text for a missing file.
TEST(Loader, TakesABareFileNameInTheWorkingDirectoryAndNeverSearchesForIt)
{
  // libc.so.6 is found by a search; as a file of the working directory it does not exist.
  for (const char* name : {"libc.so.6", "loader_test_absent.so"})
  {
    SCOPED_TRACE(name);
    Result<host::LoadedModule*> loaded = host::LoadModule(name);
    ASSERT_FALSE(loaded.IsOk());
    EXPECT_EQ(ErrorText(loaded.GetError()), std::string("cannot load module ") + name + ": No such file or directory");
  }
  // A directory exists and can be opened, so only a check of the file's kind gives this reason.
  const std::string directory = ::testing::TempDir();
  Result<host::LoadedModule*> loaded = host::LoadModule(directory.c_str());
  ASSERT_FALSE(loaded.IsOk());
  EXPECT_EQ(ErrorText(loaded.GetError()), "cannot load module " + directory + ": it is not a regular file");
  SystemInterface::SetCurrentError(Error());
}

// The hook is compared last because deactivation clears it: if the refused load had undone the
// first activation, the pointer would be null.
TEST(Loader, RefusesASecondLoadOfAnActiveModuleAndKeepsTheFirst)
{
  YARBO_LOAD_TEST_MODULE(module);
  Result<host::LoadedModule*> again = host::LoadModule(YARBO_TEST_MODULE);
  ASSERT_FALSE(again.IsOk());
  EXPECT_NE(ErrorText(again.GetError()).find("is already loaded"), std::string::npos);
  EXPECT_EQ(host::GetLoadedModuleCount(), 1);
  EXPECT_EQ(module.Export()._getInitializer, &host::InitializeRecord);
}

TEST(Loader, ALoadActivateUnloadCycleLeavesNoBlockAndNoEntryBehind)
{
  // The same helper takes both measurements, so the state it brings the registries into is equal
  // on both sides and does not count as a difference.
  const Int before = LiveBlocksWithFreshRegistries();
  std::vector<Int> entries;
  for (Int i = 0; i < host::GetRegistryCount(); ++i)
    entries.push_back(host::GetEntryCount(host::GetRegistryAt(i)));
  {
    YARBO_LOAD_TEST_MODULE(module);
  }
  // The module went out of scope with the block above, and that unloaded it.
  EXPECT_EQ(host::GetLoadedModuleCount(), 0);
  // Comparing by index relies on registries keeping their positions, with those the module adds
  // coming after them.
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(host::GetEntryCount(host::GetRegistryAt(static_cast<Int>(i))), entries[i]);
  // Registries that first appeared during the load may remain in the list, but they must have lost
  // their entries.
  for (Int i = static_cast<Int>(entries.size()); i < host::GetRegistryCount(); ++i)
    EXPECT_EQ(host::GetEntryCount(host::GetRegistryAt(i)), 0) << "a registry of the module";
  EXPECT_EQ(LiveBlocksWithFreshRegistries(), before);
}

// A sanitized build keeps the module mapped, so its statics would not be initialized afresh and
// the second load has to be refused. In other builds the second load must succeed and find its
// statics rebuilt.
TEST(Loader, AnUnloadedModuleLoadsAgainWithFreshStaticsUnlessItStaysMapped)
{
  YARBO_LOAD_TEST_MODULE(first);
  first.Unload();
  Result<host::LoadedModule*> again = host::LoadModule(YARBO_TEST_MODULE);
#ifdef YARBO_SANITIZED
  ASSERT_FALSE(again.IsOk());
  EXPECT_NE(ErrorText(again.GetError()).find("was unloaded and stays mapped"), std::string::npos);
#else
  ASSERT_TRUE(again.IsOk()) << ErrorText(again.GetError());
  const ExportRecord& exported = host::GetExportRecord(*again.GetValue());
  EXPECT_EQ(host::ChainFromHead(exported).size(), 7u);
  ASSERT_GT(exported._chain->_dependencyCount, 0);
  // Unloading releases the dependency identifiers, so readable text here shows that the module's
  // initializers ran again.
  EXPECT_EQ(exported._chain->_dependencies[0].GetView(), "net.yarbo.core.framework");
  // This handle comes straight from the loader with no guard object around it, so the test has to
  // unload it itself.
  host::UnloadModule(again.GetValue());
#endif
}

TEST(Loader, FillsTheModulesHostInterfaceTablesButTheSlotAskedToStayUnresolved)
{
  YARBO_LOAD_TEST_MODULE(module, {"SystemInterface::DebugBreak"});
  const std::vector<HostInterfaceUseRecord*> uses = host::GetHostInterfaceUses(module.Module());
  ASSERT_FALSE(uses.empty());
  for (const HostInterfaceUseRecord* use : uses)
  {
    const HostInterfaceReference& table = *use->_reference;
    SCOPED_TRACE(table._name);
    // A table for which the host has no implementation is passed over.
    const host::Implementation* implementation = host::FindImplementation(table._id);
    if (!implementation)
      continue;
    // Only slots that both sides have are compared: with 5 slots in the table and 3 in the
    // implementation, slots 0 to 2 are checked.
    for (Int slot = 0; slot < table._slotCount && slot < implementation->_slotCount; ++slot)
    {
      SCOPED_TRACE(table._methodNames[slot]);
      const Bool skipped = std::string_view(table._name) == "SystemInterface" &&
                           std::string_view(table._methodNames[slot]) == "DebugBreak";
      // A slot the host implements holds the host's function. One it lacks, or the one asked to
      // stay unresolved, still holds the table's own stub.
      if (implementation->_slots[slot] && !skipped)
        EXPECT_EQ(table._slots[slot], implementation->_slots[slot]);
      else
        EXPECT_EQ(table._slots[slot], table._stubs[slot]);
    }
  }
}

TEST(Loader, HandsTheModulesConfigurationToTheHostAndTakesItBackAtUnload)
{
  // Counts tables through a single setting name. The module's table has two settings, so counting
  // entries would add 2 for it instead of 1.
  auto countTables = [] {
    Int count = 0;
    for (const host::ConfigurationEntry& entry : host::ListConfiguration())
      count += entry._name == "g_enableDebugBreak" ? 1 : 0;
    return count;
  };
  const Int before = countTables();
  YARBO_LOAD_TEST_MODULE(module);
  const BinaryGlueRecord& glue = module.Glue();
  ASSERT_EQ(glue._configurationCount, 2);
  EXPECT_STREQ(glue._configuration[0]._name, "g_enableDebugBreak");
  EXPECT_STREQ(glue._configuration[1]._name, "g_enableParallelFor");
  EXPECT_EQ(countTables(), before + 1);
  // Each table is listed with the binary that holds it: the program's, then the module's.
  char program[PATH_MAX];
  // The link in /proc is resolved to the program's real path, the form in which the configuration
  // names it. The buffer needs PATH_MAX bytes for that call.
  ASSERT_NE(realpath("/proc/self/exe", program), nullptr);
  std::vector<std::string> binaries;
  for (const host::ConfigurationEntry& entry : host::ListConfiguration())
    if (entry._name == "g_enableDebugBreak")
      binaries.push_back(entry._binary);
  ASSERT_GE(binaries.size(), 2u);
  EXPECT_EQ(binaries.front(), program);
  EXPECT_EQ(binaries.back(), YARBO_TEST_MODULE);
  // Unloading by hand, before the scope ends, lets the test see the table disappear.
  module.Unload();
  EXPECT_EQ(countTables(), before);
}

TEST(Loader, RunsTheReleasesOfDependenciesAndExportIdentifierInTheirOrderBeforeClosing)
{
  YARBO_LOAD_TEST_MODULE(module);
  ExportRecord& exported = module.Export();
  // The records are looked up before deactivation, and the pointers stay usable after it because
  // the module is not closed in this test.
  const ModuleRecord* records[] = {module.FindRecord(kModuleId), module.FindRecord(kKaleidonId),
                                   module.FindRecord(kPrivateId)};
  for (const ModuleRecord* record : records)
    ASSERT_NE(record, nullptr);
  // Registered: module, export identifier, Kaleidon, private; released in the reverse order.
  const void* subjects[] = {records[0]->_dependencies, &exported._id, records[1]->_dependencies,
                            records[2]->_dependencies};
  Int count = 0;
  const AtExitEntry* entries = module.Glue()._atExitEntries(count);
  // Starting at -1 lets one comparison cover both faults: a subject that is not found leaves its
  // index at -1, which is not greater than -1 or any later index. Indexes such as 2, 5, 6 and 9
  // pass.
  Int previous = -1;
  for (const void* subject : subjects)
  {
    Int at = -1;
    for (Int i = 0; i < count; ++i)
      if (entries[i]._subject == subject)
        at = i;
    EXPECT_GT(at, previous);
    previous = at;
  }
  // Deactivation runs the releases but leaves the module mapped; after a full unload the statics
  // read below would be gone.
  host::DeactivateModule(module.Module());
  EXPECT_EQ(exported._id._chars, nullptr);
  EXPECT_EQ(exported._id._packed, 0u);
  EXPECT_EQ(exported._getInitializer, nullptr);
  for (const ModuleRecord* record : records)
    for (Int i = 0; i < record->_dependencyCount; ++i)
    {
      EXPECT_EQ(record->_dependencies[i]._chars, nullptr);
      EXPECT_EQ(record->_dependencies[i]._packed, 0u);
    }
  // The records themselves stay linked until the module is closed.
  EXPECT_EQ(host::ChainFromHead(exported).size(), 7u);
  Int left = 0;
  module.Glue()._atExitEntries(left);
  // The releases have used up the list, so closing the module finds nothing left to release twice.
  EXPECT_EQ(left, 0);
}

// The export record is passed to activation directly, without the path through file checks and
// `dlopen`, so the refusal has to come from the state of the module itself.
TEST(Loader, AModuleIsNotActivatedAgainOnceItsStaticsAreReleased)
{
  YARBO_LOAD_TEST_MODULE(module);
  ExportRecord& exported = module.Export();
  host::DeactivateModule(module.Module());
  Result<host::LoadedModule*> again = host::ActivateModule(exported, "released");
  ASSERT_FALSE(again.IsOk());
  EXPECT_NE(ErrorText(again.GetError()).find("cannot be activated again"), std::string::npos);
}

TEST(Loader, ResolvesDeclarationsThroughTheHookOnlyWhileActive)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<RecordHead*> registries = module.Declarations(kKaleidonId, RECORD_REGISTRY);
  ASSERT_FALSE(registries.empty());
  auto& declaration = *static_cast<DeclarationRecord*>(registries[0]);
  void* registry = declaration._value;
  ASSERT_NE(registry, nullptr);
  // Clearing the value makes the declaration look unresolved again, so the hook has to look the
  // registry up and must arrive at the same pointer.
  declaration._value = nullptr;
  EXPECT_TRUE(module.Export()._getInitializer(&declaration));
  EXPECT_EQ(declaration._value, registry);
  // A value declaration that no module defines stays unresolved.
  const std::vector<RecordHead*> values = module.Declarations(kKaleidonId, RECORD_VALUE);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(View(values[0]->_id), "net.yarbo.kaleidon.framebufferloadop");
  // The hook reports the failure through its result and leaves the value null.
  EXPECT_FALSE(module.Export()._getInitializer(values[0]));
  EXPECT_EQ(static_cast<DeclarationRecord*>(values[0])->_value, nullptr);
}

TEST(Loader, TheModuleExportsOnlyGYarbo)
{
  // The -D option lists the dynamic symbols, and --defined-only drops those the module merely
  // imports.
  const std::string command = std::string("nm -D --defined-only ") + YARBO_TEST_MODULE;
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  // Each read takes at most 255 characters; a longer line arrives in pieces that the appending
  // joins again.
  while (std::fgets(buffer, sizeof(buffer), pipe))
    output += buffer;
  // The status of the pipe is the status of the command, so a missing or failing nm stops the test
  // before its output is judged.
  ASSERT_EQ(pclose(pipe), 0) << output;
  // The next check needs this one: for empty output, find returns npos, and size() - 1 wraps to
  // the same value, so the two would compare equal.
  ASSERT_FALSE(output.empty());
  // With one line per symbol, a first newline that is also the last character means exactly one
  // symbol.
  EXPECT_EQ(output.find('\n'), output.size() - 1) << "one symbol:\n" << output;
  // The leading space makes the whole name count, so a longer name that merely ends in g_yarbo
  // does not pass.
  EXPECT_TRUE(output.ends_with(" g_yarbo\n")) << output;
}

} // namespace
} // namespace yarbo::testing
