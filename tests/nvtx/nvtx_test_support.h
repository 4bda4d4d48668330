// What the NVTX tests share: the back end's implementation record in the loaded module, its
// table, and the module loaded with the library search confined to one folder.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "host/platform/dll_interface.h"
#include "host/text/console.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/elf_bytes.h"
#include "yarbo/performance_monitor_interface.h"

namespace yarbo::testing {

inline constexpr const char* kNvtxFile = "kd_performance_handler_nvtx.cpp";
inline constexpr std::string_view kInitializedLine = "Initialized Kaleidon Performance monitor using nvtx\n";

inline ImplementationDefinition* FindNvtxImplementation(const ModuleUnderTest& module)
{
  const SourceFileRecord* file = module.FindFile(kModuleId, kNvtxFile);
  if (!file)
    return nullptr;
  const std::vector<RecordHead*> found = ModuleUnderTest::Definitions(*file, RECORD_IMPLEMENTATION);
  return found.size() == 1 ? static_cast<ImplementationDefinition*>(found[0]) : nullptr;
}

inline const PerformanceMonitorInterfaceTable& TableOf(const ImplementationDefinition& implementation)
{
  return *reinterpret_cast<const PerformanceMonitorInterfaceTable*>(implementation._slots);
}

// The first of the back end's library names that the system's library search finds, or empty.
inline std::string FindSystemNvtxLibrary()
{
  for (const char* name : {"libnvToolsExt.so.1", "libnvtx3interop.so.1"})
    if (void* handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL))
    {
      dlclose(handle);
      return name;
    }
  return std::string();
}

inline UInt32 ThisThreadId()
{
  return static_cast<UInt32>(gettid());
}

inline int CountOccurrences(std::string_view text, std::string_view piece)
{
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// A folder of the test's temporary folder, `name`, holding the stand-in library as
// libnvToolsExt.so.1 cut at the page where its last loadable segment begins: a file that
// `dlopen` would map and die of (SIGBUS) reading its dynamic section.
inline std::string MakeFolderWithCutStandIn(const std::string& name)
{
  const std::string folder = ::testing::TempDir() + name;
  mkdir(folder.c_str(), 0755);
  const std::string bytes = ReadFileBytes(std::string(YARBO_NVTX_STAND_IN_FOLDER) + "/libnvToolsExt.so.1");
  const std::size_t cut = ProgramHeaderOf(bytes, LastLoadableSegment(bytes)).p_offset &
                          ~(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) - 1);
  WriteFileBytes(folder + "/libnvToolsExt.so.1", bytes.substr(0, cut));
  return folder;
}

// Confines the library search to `folder` for the test's life; null gives the system's search.
class LibraryFolder
{
public:
  explicit LibraryFolder(const char* folder) { host::SetLibrarySearchFolder(folder); }
  ~LibraryFolder() { host::SetLibrarySearchFolder(nullptr); }
  LibraryFolder(const LibraryFolder&) = delete;
  LibraryFolder& operator=(const LibraryFolder&) = delete;
};

// Loads the module as `name` with the search confined to `folder`; `output` receives what the
// activation printed, `nvtx` the back end's implementation record. The capture ends before
// anything can end the test.
#define YARBO_LOAD_NVTX_MODULE(name, folder, output, nvtx)                                                             \
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();                                                                            \
  ::yarbo::testing::LibraryFolder name##Folder(folder);                                                                \
  ::yarbo::host::StartConsoleCapture();                                                                                \
  ::yarbo::testing::ModuleUnderTest name;                                                                              \
  const std::string output = ::yarbo::host::StopConsoleCapture();                                                      \
  ASSERT_TRUE(name.IsLoaded()) << output;                                                                              \
  ::yarbo::ImplementationDefinition* nvtx = ::yarbo::testing::FindNvtxImplementation(name);                            \
  ASSERT_NE(nvtx, nullptr)

} // namespace yarbo::testing
