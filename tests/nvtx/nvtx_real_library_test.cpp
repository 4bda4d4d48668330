// The back end with the NVTX library that the system's library search finds (the CUDA
// toolkit's), when there is one.
#include <gtest/gtest.h>

#include <string>

#include "host/platform/performance_monitor.h"
#include "host/text/text.h"
#include "tests/nvtx/nvtx_test_support.h"

namespace yarbo::testing {
namespace {

// Runs one thread name and one range through the host's monitor with an NVTX library installed on
// the system, and is skipped where the search finds none. Nothing records the calls here, so
// success means a clean load, an event that is not null and no current error at the end.
TEST(NvtxRealLibrary, LoadsNamesAThreadAndOpensAndClosesARange)
{
  const std::string library = FindSystemNvtxLibrary();
  if (library.empty())
    GTEST_SKIP() << "the system's library search finds neither libnvToolsExt.so.1 nor libnvtx3interop.so.1";
  YARBO_LOAD_NVTX_MODULE(module, nullptr, output, nvtx);
  EXPECT_EQ(CountOccurrences(output, kInitializedLine), 1) << output;
  EXPECT_EQ(output.find("unable to load"), std::string::npos) << output;
  const std::vector<std::string> loaded = host::GetLoadedLibraryPaths();
  ASSERT_EQ(loaded.size(), 1u);
  // Only the file name is compared, since the folder depends on the system's search.
  EXPECT_TRUE(loaded[0].ends_with("/" + library)) << loaded[0];

  // Clears what loading may have left, so that the last check sees only errors from the calls
  // below.
  SystemInterface::SetCurrentError(Error());
  host::PerformanceMonitor::ThreadSetName(host::StringFromUtf8("nvtx test"));
  PerformanceEvent* event = host::PerformanceMonitor::CreateEvent(host::StringFromUtf8("nvtx test range"));
  ASSERT_NE(event, nullptr);
  host::PerformanceMonitor::EventBegin(event);
  host::PerformanceMonitor::EventEnd(event);
  host::PerformanceMonitor::EventRelease(event);
  EXPECT_TRUE(SystemInterface::GetCurrentError().IsNull());
}

} // namespace
} // namespace yarbo::testing
