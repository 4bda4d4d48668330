// `yarbo-host nvtx`: the library the system finds, the stand-in in a folder of the user's
// choosing, no library at all, and malformed command lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/harness/tool_process.h"
#include "tests/nvtx/nvtx_test_support.h"

namespace yarbo::testing {
namespace {

// A plain substring search, so a piece that begins or ends with a newline also pins where a line
// of the output starts or stops.
bool Has(const std::string& text, const std::string& piece)
{
  return text.find(piece) != std::string::npos;
}

TEST(NvtxCommand, WithoutOptionsUsesTheLibraryTheSystemFindsAndSaysWhich)
{
  // Whether the system has the library depends on the machine, so its absence skips the test
  // instead of failing it.
  if (FindSystemNvtxLibrary().empty())
    GTEST_SKIP() << "the system's library search finds no NVTX library";
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"nvtx"});
  EXPECT_EQ(run._status, 0) << run._out << run._err;
  // The piece stops after "library /" because the rest of the path differs between machines; only
  // its being absolute is checked.
  EXPECT_TRUE(Has(run._out, "Initialized Kaleidon Performance monitor using nvtx\n"
                            "performance monitor PerformanceMonitorNvtxImpl\nlibrary /"))
    << run._out;
  EXPECT_TRUE(Has(run._out, "\nthread named yarbo-host\nranges 1 opened and closed\nunloaded\n")) << run._out;
  EXPECT_EQ(run._err, "");
}

TEST(NvtxCommand, ForwardsToTheStandInOfTheGivenFolder)
{
  setenv("NVTX_STAND_IN_REPORT", "1", 1);
  const ToolProcessRun run = RunToolProcess(
    YARBO_TEST_TOOL, {"nvtx", "--library-folder", YARBO_NVTX_STAND_IN_FOLDER, "--ranges", "5", "--thread-name", "T"});
  unsetenv("NVTX_STAND_IN_REPORT");
  EXPECT_EQ(run._status, 0) << run._out << run._err;
  EXPECT_TRUE(Has(run._out, std::string("library ") + YARBO_NVTX_STAND_IN_FOLDER + "/libnvToolsExt.so.1\n"))
    << run._out;
  EXPECT_TRUE(Has(run._out, "thread named T\nranges 5 opened and closed\n")) << run._out;
  // This line is printed by the library, not by the tool, so it shows that the calls really
  // arrived: one name from --thread-name and five push and pop pairs from --ranges 5.
  EXPECT_TRUE(Has(run._out, "stand-in nvtx: 1 names, 5 pushes, 5 pops\n")) << run._out;
}

TEST(NvtxCommand, WithoutALibrarySaysSoAndFails)
{
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"nvtx", "--library-folder", YARBO_NVTX_EMPTY_FOLDER});
  // Status 1 stands for a well-formed command that could not do its work; malformed command lines
  // below give 2.
  EXPECT_EQ(run._status, 1);
  EXPECT_TRUE(Has(run._out, "unable to load relative:libnvtx3interop.so.1: ")) << run._out;
  EXPECT_TRUE(Has(run._out, "WARNING: could not initialize PerformanceMonitorNvtxImpl")) << run._out;
  EXPECT_EQ(run._err, "yarbo-host nvtx: no performance monitor was initialized\n");
}

TEST(NvtxCommand, RefusesADamagedLibraryInTheFolderInsteadOfDyingOfIt)
{
  // The test expects the folder's only library to be cut short. The byte at which it ends is left
  // out of the expected text.
  const std::string folder = MakeFolderWithCutStandIn("nvtx_tool_test_cut");
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"nvtx", "--library-folder", folder});
  EXPECT_EQ(run._status, 1) << run._out << run._err;
  EXPECT_TRUE(Has(run._out, "WARNING: could not initialize PerformanceMonitorNvtxImpl")) << run._out;
  // The one load line names the damaged first library and the check's reason, not the second
  // name that is missing.
  EXPECT_TRUE(Has(run._out, "unable to load relative:libnvToolsExt.so.1: net.yarbo.error.illegalargument: cannot load "
                            "library relative:libnvToolsExt.so.1: " +
                              folder + "/libnvToolsExt.so.1: it ends at byte "))
    << run._out;
  EXPECT_FALSE(Has(run._out, "libnvtx3interop")) << run._out;
  EXPECT_EQ(run._err, "yarbo-host nvtx: no performance monitor was initialized\n");
}

TEST(NvtxCommand, RefusesMalformedCommandLines)
{
  // In order: an option without its value, a value that is no number, a negative count, and an
  // unknown option.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
         {"nvtx", "--ranges"}, {"nvtx", "--ranges", "x"}, {"nvtx", "--ranges", "-1"}, {"nvtx", "--colour", "red"}})
  {
    const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, arguments);
    EXPECT_EQ(run._status, 2) << arguments.back();
    EXPECT_TRUE(Has(run._err, "see yarbo-host nvtx --help")) << run._err;
  }
  const ToolProcessRun help = RunToolProcess(YARBO_TEST_TOOL, {"nvtx", "--help"});
  // Asking for help is a success and its text goes to standard output, whereas the usage errors
  // above are looked for in the error output.
  EXPECT_EQ(help._status, 0);
  EXPECT_TRUE(Has(help._out, "--library-folder DIR")) << help._out;
}

} // namespace
} // namespace yarbo::testing
