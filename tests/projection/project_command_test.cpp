// `yarbo-host project`: a method's matrix as four rows and its out vector, the clip-space
// position, the conventions that --init stores, malformed command lines, a clear error without
// the module, nothing left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/loader/loader.h"
#include "host/tools/module_object_session.h"
#include "host/tools/project_command.h"
#include "tests/harness/live_blocks.h"
#include "tests/harness/tool_process.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/kaleidon_registries.h"

namespace yarbo {
namespace {

using CommandRun = testing::ToolProcessRun;

// Starts the built tool as a process of its own, so whatever the module leaves in process-wide
// state ends with that process and the cases cannot influence each other.
CommandRun RunCommand(std::vector<std::string> args)
{
  args.insert(args.begin(), "project");
  return testing::RunToolProcess(YARBO_TEST_TOOL, args);
}

// Calls the command's function inside the test process with a module path of the caller's choice.
// That allows a path where no module exists, and lets the caller count loaded modules and live
// blocks afterwards, which a separate process would hide.
CommandRun RunInProcess(std::vector<std::string> args, const char* modulePath)
{
  return testing::RunCommandInProcess("project", std::move(args),
                                      [&](int argc, char** argv, std::FILE* out, std::FILE* err) {
                                        return host::RunProjectCommand(argc, argv, out, err, modulePath);
                                      });
}

// One successful run: the arguments after "project" and the complete standard output, compared
// character by character, column padding included.
struct OutputCase
{
  std::vector<std::string> _args;
  const char* _out;
};

// Row 1 uses the default conventions: aspect 2 gives 1/2, and near 1 with far 3 gives -(3+1)/(3-1)
// = -2 and -2*3*1/(3-1) = -3. For ScreenToClipSpace, x is 2*10/640-1 = -0.96875 and y is
// 2*20/480-1, about -0.9167, negated under the defaults; depth 0.25 becomes -0.5 by default and
// stays 0.25 under --init 1,1,0,0,0,1. --init may stand before or after the method. The six
// distinct values of the last row would expose a getter that reads the wrong one.
const OutputCase kOutputCases[] = {
  {{"MatrixPerspectiveRHSFov90Deg", "screen", "2", "1", "3"},
   "0.5  0   0   0\n"
   "  0  1   0   0\n"
   "  0  0  -2  -3\n"
   "  0  0  -1   0\n"
   "out = (6, -2, 4, 1)\n"},
  // Upper-left texture origin and the [0, 1] depth range of the screen.
  {{"MatrixFrustumRHS", "texture", "-1", "3", "0", "2", "1", "5", "--init", "0,1,0,0,1,1"},
   "0.5   0    0.5      0\n"
   "  0  -1      1      0\n"
   "  0   0  -1.25  -1.25\n"
   "  0   0     -1      0\n"
   "out = (10, -4, 6, 1)\n"},
  {{"--init", "0,1,0,0,0,1", "MatrixParallelProjectionLHS", "0", "-2", "2", "-1", "1", "1", "3"},
   "0.5  0    0     0\n"
   "  0  1    0     0\n"
   "  0  0  0.5  -0.5\n"
   "  0  0    0     1\n"
   "out = (0, -2, 0, 1)\n"},
  {{"MatrixFragCoordToScreenCoord", "1", "640", "480"},
   "1   0  0    0\n"
   "0  -1  0  480\n"
   "0   0  1    0\n"
   "0   0  0    1\n"},
  {{"ScreenToClipSpace", "10", "20", "0.25", "640", "480", "0"}, "(-0.96875, 0.9166666666666667, -0.5, 1)\n"},
  {{"ScreenToClipSpace", "10", "20", "0.25", "640", "480", "0", "--init", "1,1,0,0,0,1"},
   "(-0.96875, -0.9166666666666666, 0.25, 1)\n"},
  {{"GetScreenDepthRange"}, "1\n"},
  {{"GetXYRange", "--init", "0,0xFFFFFFFF,1,0,0,1"}, "4294967295\n"},
  {{"GetTextureDepthRange", "--init", "7,6,5,4,3,2"}, "2\n"},
};

TEST(ProjectCommandTest, PrintsTheMatrixAsFourRowsAndTheOutVector)
{
  for (const OutputCase& c : kOutputCases)
  {
    SCOPED_TRACE(c._args[0]);
    const CommandRun run = RunCommand(c._args);
    EXPECT_EQ(run._status, 0) << run._err;
    EXPECT_EQ(run._out, c._out);
    EXPECT_EQ(run._err, "");
  }
}

// Init is absent from the list because the command does not accept it as a method name; its six
// values come in through --init.
TEST(ProjectCommandTest, HelpNamesEveryMethodAndTheConventions)
{
  const CommandRun run = RunCommand({"--help"});
  EXPECT_EQ(run._status, 0);
  for (const char* stated :
       {"MatrixFrustumRHS", "MatrixFrustumLHS", "MatrixPerspectiveRHS", "MatrixPerspectiveRHSFov90Deg",
        "MatrixPerspectiveLHS", "MatrixParallelProjectionLHS", "MatrixParallelProjectionRHS",
        "MatrixFragCoordToScreenCoord", "GetScreenOrigin", "GetXYRange", "GetScreenDepthRange", "GetFragCoordOrigin",
        "GetTextureOrigin", "GetTextureDepthRange", "ScreenToClipSpace", "default 0,1,1,0,0,1"})
    EXPECT_NE(run._out.find(stated), std::string::npos) << stated;
}

// One refused command line; _message leaves out the tool's prefix and the pointer to --help, which
// the test adds around it.
struct UsageCase
{
  std::vector<std::string> _args;
  const char* _message;
};

// Each row with a bad value has the right number of arguments, so the complaint is about the value
// and not the count. The --init rows cover five values, seven values, an empty field and
// 4294967296, one more than 32 unsigned bits hold.
const UsageCase kUsageCases[] = {
  {{}, "no method given"},
  {{"Init"}, "unknown method: Init"},
  {{"MatrixFrustumRHS", "screen", "1", "2"},
   "MatrixFrustumRHS takes 7 arguments: TARGET LEFT RIGHT BOTTOM TOP NEAR FAR"},
  {{"GetXYRange", "1"}, "GetXYRange takes 0 arguments"},
  {{"MatrixPerspectiveRHS", "sky", "1", "1", "1", "2"},
   "TARGET takes screen, texture or a number from 0 to 4294967295, not: sky"},
  {{"MatrixPerspectiveRHS", "screen", "1", "wide", "1", "2"},
   "ASPECT takes 0 or a number of magnitude 5e-324 to 1.7976931348623157e+308, inf, -inf or nan, not: wide"},
  {{"MatrixFragCoordToScreenCoord", "-1", "640", "480"}, "MODE takes a number from 0 to 4294967295, not: -1"},
  {{"ScreenToClipSpace", "1", "2", "3", "640.5", "480", "0"},
   "WIDTH takes a number from -9223372036854775808 to 9223372036854775807, not: 640.5"},
  {{"GetXYRange", "--init"}, "missing value of: --init"},
  {{"GetXYRange", "--init", "0,1,1,0,0"},
   "--init takes six comma-separated numbers from 0 to 4294967295, not: 0,1,1,0,0"},
  {{"GetXYRange", "--init", "0,1,1,0,0,1,1"},
   "--init takes six comma-separated numbers from 0 to 4294967295, not: 0,1,1,0,0,1,1"},
  {{"GetXYRange", "--init", "0,1,,0,0,1"},
   "--init takes six comma-separated numbers from 0 to 4294967295, not: 0,1,,0,0,1"},
  {{"GetXYRange", "--init", "0,1,1,0,0,4294967296"},
   "--init takes six comma-separated numbers from 0 to 4294967295, not: 0,1,1,0,0,4294967296"},
  {{"GetXYRange", "--target", "1"}, "unknown option: --target"},
};

TEST(ProjectCommandTest, AMalformedCommandLineExitsWithTwoAndSaysWhy)
{
  for (const UsageCase& c : kUsageCases)
  {
    SCOPED_TRACE(c._message);
    // No module exists at this path, so status 2 instead of 1 also shows that the command line is
    // judged before the module is loaded.
    const CommandRun run = RunInProcess(c._args, "/nonexistent/kaleidon_general.so");
    EXPECT_EQ(run._status, 2);
    EXPECT_EQ(run._out, "");
    EXPECT_EQ(run._err, std::string("yarbo-host project: ") + c._message + "\n(see yarbo-host project --help)\n");
  }
}

TEST(ProjectCommandTest, AMissingModuleIsAClearErrorAndExitsNonZero)
{
  // This command line is well formed, so the run gets as far as loading the module and fails
  // there.
  const CommandRun run = RunInProcess({"GetScreenOrigin"}, "/nonexistent/kaleidon_general.so");
  EXPECT_EQ(run._status, 1);
  EXPECT_EQ(run._out, "");
  // Searching backwards from position 0 can match at the start only, which makes this a prefix
  // test; the loader's reason after the last colon may vary.
  EXPECT_EQ(run._err.rfind("yarbo-host project: cannot load module /nonexistent/kaleidon_general.so: ", 0), 0u)
    << run._err;
  EXPECT_EQ(host::GetLoadedModuleCount(), 0);
}

TEST(ProjectCommandTest, WithoutTheModulesRegistryEntryThereIsNoProjectionObject)
{
  // The registry entry exists only while the module is loaded, and nothing has loaded it here. A
  // test that left the module loaded in this process would make this one fail.
  const Result<ObjectRef> created = host::CreateRegisteredObject(
    KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES, "net.yarbo.kaleidon.class.defaultprojection", "projection class");
  ASSERT_FALSE(created.IsOk());
  EXPECT_EQ(testing::ErrorText(created.GetError()),
            "no projection class net.yarbo.kaleidon.class.defaultprojection in registry "
            "net.yarbo.kaleidon.registry.kaleidonprojectionclasses");
  // Puts an empty error in place of the current one, so that the failure provoked here is not
  // carried into tests that run later in this process.
  SystemInterface::SetCurrentError(Error());
}

TEST(ProjectCommandTest, InThisProcessLeavesNoModuleAndNoBlockBehind)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  // Taken before the run and compared after it. Both counts use fresh registries, so entries that
  // other tests left in the registries do not shift one against the other.
  const Int before = testing::LiveBlocksWithFreshRegistries();
  // This case stores conventions with --init, builds a matrix and fills the out vector, so one run
  // covers the object's creation, its Init and a builder.
  const CommandRun run = RunInProcess(kOutputCases[1]._args, YARBO_TEST_MODULE);
  EXPECT_EQ(run._status, 0) << run._err;
  EXPECT_EQ(run._out, kOutputCases[1]._out);
  EXPECT_EQ(host::GetLoadedModuleCount(), 0);
  EXPECT_EQ(testing::LiveBlocksWithFreshRegistries(), before);
}

} // namespace
} // namespace yarbo
