// yarbo-host's default command: the module's chain, source files, interfaces and registries,
// one item per line, and a clean unload; `config`; usage errors of every command.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/harness/tool_process.h"

namespace yarbo::testing {
namespace {

// The result of one finished run, with stdout and stderr mixed in `_output` and the same text cut
// into `_lines` without line ends. A `_status` of -1 means that there is no exit code to report,
// either because the pipe never opened or because the process did not exit normally. Tests that
// expect 0 or 1 then fail.
struct ToolRun
{
  std::vector<std::string> _lines;
  std::string _output;
  int _status = -1;
};

// Runs the tool through the shell, so `arguments` is split at spaces and its special characters
// are interpreted before the tool sees them. Tests that need exact bytes, an empty argument or
// stderr apart from stdout use RunToolProcess, which takes a list of arguments and returns `_out`
// and `_err` separately.
ToolRun RunTool(const std::string& arguments)
{
  ToolRun run;
  // popen in mode "r" captures stdout alone. The redirection sends stderr down the same pipe, so
  // an error message can be found in `_output` and shown when a check fails.
  const std::string command = std::string(YARBO_TEST_TOOL) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[512];
  // One call reads at most 511 bytes. A longer line comes in pieces that the appends join again,
  // which is why the split into lines waits until the output is complete.
  while (std::fgets(buffer, sizeof(buffer), pipe))
    run._output += buffer;
  // pclose waits for the process and returns a wait status, not an exit code: on Linux an exit
  // with 1 arrives as 256, and WEXITSTATUS turns it back into 1. It comes after the read loop has
  // met the end of the output, since closing earlier could break the tool's writes.
  const int status = pclose(pipe);
  run._status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run._output);
  // getline drops the newline and adds no empty entry after the last one, so "a\nb\n" gives two
  // lines. Blank lines in the middle are kept as empty strings.
  for (std::string line; std::getline(lines, line);)
    run._lines.push_back(line);
  return run;
}

// Returns copies of the matching lines in output order, so callers can check sequence as well as
// number. The prefix is compared from column 0: indented lines need their leading spaces in it,
// and a trailing space ends a word, so that a longer name does not match.
std::vector<std::string> LinesStartingWith(const ToolRun& run, const std::string& prefix)
{
  std::vector<std::string> found;
  for (const std::string& line : run._lines)
    if (line.starts_with(prefix))
      found.push_back(line);
  return found;
}

TEST(YarboHost, ShowsTheChainWithDependenciesAndSourceFilesThenUnloadsCleanly)
{
  // No argument at all and `show` with the module's path must both pass the same checks, which
  // pins `show` as the default command. The path goes through the shell unquoted, so it must be a
  // single shell word.
  for (const std::string& arguments : {std::string(), std::string("show ") + YARBO_TEST_MODULE})
  {
    // Both passes fail at the same source lines; the trace tells which command line was running.
    SCOPED_TRACE(arguments);
    const ToolRun run = RunTool(arguments);
    ASSERT_EQ(run._status, 0) << run._output;
    // The front() calls below need at least one line, so this check has to stop the test and not
    // merely record a failure.
    ASSERT_FALSE(run._lines.empty());
    EXPECT_TRUE(run._lines.front().starts_with("module /")) << run._lines.front();
    EXPECT_TRUE(run._lines.front().ends_with("/kaleidon_general.so")) << run._lines.front();
    // Whole vectors are compared, so a missing, additional or reordered record fails. The flags
    // are printed in decimal: 134221824 is 0x8001000, which is 4096 (0x1000) with bit 27 set as
    // well.
    EXPECT_EQ(LinesStartingWith(run, "record "), (std::vector<std::string>{
                                                   "record net.yarbo.image.framework flags 134221824",
                                                   "record net.yarbo.math.framework flags 134221824",
                                                   "record net.yarbo.private_kaleidon_general.framework flags 4096",
                                                   "record net.yarbo.performancemonitor.framework flags 4096",
                                                   "record net.yarbo.kaleidon.framework flags 4096",
                                                   "record net.yarbo.core.framework flags 134221824",
                                                   "record net.yarbo.kaleidon_general flags 0",
                                                 }));
    // One term for each of the seven records above, 21 in total. The sum alone is compared; when a
    // record gains or loses a dependency, change its term.
    EXPECT_EQ(LinesStartingWith(run, "  dependency ").size(), 2u + 1u + 6u + 1u + 3u + 0u + 8u);
    EXPECT_EQ(LinesStartingWith(run, "  source kd_").size(), 6u);
    // stderr is part of these lines, so a message printed after the unload would also displace the
    // expected ending and fail here.
    const std::vector<std::string> end(run._lines.end() - 2, run._lines.end());
    EXPECT_EQ(end, (std::vector<std::string>{"unloaded", "live blocks 0"}));
  }
}

TEST(YarboHost, ListsTheFamilyRegistriesWithTheirElementTypes)
{
  const ToolRun run = RunTool("");
  ASSERT_EQ(run._status, 0) << run._output;
  // The final dot keeps the general registries, whose names start with net.yarbo.registry, out of
  // the family count. They are checked separately at the end.
  const std::vector<std::string> family = LinesStartingWith(run, "registry net.yarbo.kaleidon.registry.");
  // Stops the test on a wrong count, which also keeps front() and back() away from an empty
  // vector.
  ASSERT_EQ(family.size(), 21u);
  // The prefix ends just before the number of entries, so the test fixes name and element type but
  // lets the number change.
  EXPECT_TRUE(family.front().starts_with(
    "registry net.yarbo.kaleidon.registry.kaleidonclasses element net.yarbo.datatype.classreference entries "))
    << family.front();
  EXPECT_TRUE(family.back().starts_with("registry net.yarbo.kaleidon.registry.kaleidonnoiseclasses element "
                                        "net.yarbo.datatype.classreference entries "))
    << family.back();
  // A size of 1 rejects both a missing registry and one listed twice. The space after the name
  // prevents a match with a longer identifier.
  EXPECT_EQ(LinesStartingWith(run, "registry net.yarbo.registry.classes ").size(), 1u);
  EXPECT_EQ(LinesStartingWith(run, "registry net.yarbo.registry.datatypes ").size(), 1u);
}

TEST(YarboHost, ListsTheInterfacesWithTheirMethodCountsAndReferenceTypes)
{
  const ToolRun run = RunTool("");
  ASSERT_EQ(run._status, 0) << run._output;
  const std::vector<std::string> interfaces = LinesStartingWith(run, "interface ");
  // The checks below index up to 45, so a shorter list must end the test here. Because they use
  // fixed positions, an interface inserted ahead of them shifts the expectations even if its own
  // line is not checked.
  ASSERT_EQ(interfaces.size(), 46u);
  // The chain lists the private framework, then the performance monitor's static interface,
  // then the Kaleidon framework.
  EXPECT_EQ(interfaces[0],
            "interface net.yarbo.kaleidon.interface.kaleidonnoise methods 4 reference yarbo::KaleidonNoiseRef");
  EXPECT_EQ(interfaces[1], "interface net.yarbo.interface.performancemonitor methods 13 reference none");
  EXPECT_EQ(interfaces[2], "interface net.yarbo.kaleidon.interface.kaleidon methods 49 reference yarbo::KaleidonRef");
  EXPECT_EQ(interfaces[13],
            "interface net.yarbo.kaleidon.interface.kaleidonerror methods 2 reference yarbo::KaleidonError");
  EXPECT_EQ(interfaces[45],
            "interface net.yarbo.kaleidon.interface.kaleidoncache methods 38 reference yarbo::KaleidonCacheRef");
}

TEST(YarboHost, ReportsAModuleThatCannotBeLoaded)
{
  const ToolRun run = RunTool("/nonexistent/kaleidon_general.so");
  // A module that cannot be loaded gives 1, while a command line that is refused gives 2, as
  // ExpectUsageErrors checks.
  EXPECT_EQ(run._status, 1);
  // The comparison stops after the colon, leaving the reason for the failure open.
  EXPECT_NE(run._output.find("yarbo-host: cannot load module /nonexistent/kaleidon_general.so: "), std::string::npos)
    << run._output;
  // A path of bytes that are no UTF-8 is printed as the bytes given.
  for (const char* command : {"show", "config"})
  {
    // 0xff cannot occur in UTF-8, and 0xe2 0x82 is a three-byte sequence cut short. The expected
    // text has doubled backslashes, so the tool must print each such byte as four visible
    // characters, for example a backslash followed by xff.
    const ToolProcessRun bytes = RunToolProcess(YARBO_TEST_TOOL, {command, "/nonexistent/\xff\xe2\x82.so"});
    EXPECT_EQ(bytes._status, 1);
    EXPECT_TRUE(bytes._err.find("cannot load module /nonexistent/\\xff\\xe2\\x82.so: No such file") !=
                std::string::npos)
      << bytes._err;
  }
}

// The first `size` bytes of the module, in a file of the test's temporary directory.
std::string TruncatedModule(std::size_t size)
{
  std::ifstream in(YARBO_TEST_MODULE, std::ios::binary);
  // The extra parentheses around the first iterator make this a variable definition; without them
  // it could be parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size is part of the name, so copies of different lengths do not overwrite each other.
  // Removing the file is left to the caller.
  const std::string path = ::testing::TempDir() + "tool_test_truncated_" + std::to_string(size) + ".so";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is returned. `size` must not exceed the module's length, since write
  // reads that many bytes from the buffer.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
  return path;
}

// Touching a mapped page that lies beyond the end of its file raises SIGBUS, which would kill the
// tool instead of giving an error. The expected message shows that the file's length is compared
// with its loadable segments.
TEST(YarboHost, RefusesATruncatedModuleBeforeLoadingIt)
{
  // The cut must fall before the end of a loadable segment of the built module, or the expected
  // refusal does not apply.
  const std::string path = TruncatedModule(20000);
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"show", path});
  EXPECT_EQ(run._status, 1) << "the tool did not exit (SIGBUS in dlopen?)";
  EXPECT_EQ(run._out, "");
  // The text after "segment " is not compared, so the test does not depend on the segment's
  // details.
  EXPECT_TRUE(run._err.starts_with("yarbo-host: cannot load module " + path +
                                   ": it ends at byte 20000, before the end of its loadable segment "))
    << run._err;
  // The checks above are EXPECTs, which do not leave the test, so the copy is removed even when
  // one of them fails.
  std::remove(path.c_str());
}

// One refused command line. `_args` leaves out the program name, and `_error` is the complete
// first line without its newline, with unprintable bytes already in their escaped form.
struct UsageRow
{
  std::vector<std::string> _args;
  const char* _error; // the first line of the usage error
};

// Each row's command line exits with status 2, nothing on stdout and the row's usage error first
// on stderr.
void ExpectUsageErrors(std::span<const UsageRow> rows)
{
  for (const UsageRow& row : rows)
  {
    // All rows share the checks below, so the trace has to name the arguments of the row that
    // failed.
    SCOPED_TRACE(::testing::PrintToString(row._args));
    const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, row._args);
    EXPECT_EQ(run._status, 2);
    EXPECT_EQ(run._out, "");
    // Further text may follow the first line, so only that line is compared. If there is no
    // newline, find returns npos and substr takes the whole text. EXPECT lets the remaining rows
    // run after a mismatch.
    EXPECT_EQ(run._err.substr(0, run._err.find('\n')), row._error) << run._err;
  }
}

TEST(YarboHost, EveryCommandRefusesWhatItDoesNotKnowNamingItWithStatus2)
{
  // Rows with paths such as a.so or /no/such.so expect status 2, not the 1 of a failed load, so
  // arguments are judged before loading. A path given first counts as `show`, and its errors carry
  // that name. Repeating an option is refused even when both values are equal, as with --width 1
  // twice.
  const UsageRow rows[] = {
    {{"nosie"}, "yarbo-host: neither a command nor a module path: nosie"},
    {{""}, "yarbo-host: neither a command nor a module path: \"\""},
    {{"--bogus"}, "yarbo-host: unknown option: --bogus"},
    {{"show", ""}, "yarbo-host show: empty MODULE"},
    {{"show", "a.so", "b.so"}, "yarbo-host show: unexpected argument: b.so"},
    {{"show", "--bogus", "1"}, "yarbo-host show: unknown option: --bogus"},
    {{"/no/such.so", "extra"}, "yarbo-host show: unexpected argument: extra"},
    {{"config", "--bogus", "1"}, "yarbo-host config: unknown option: --bogus"},
    {{"config", "a.so", "extra"}, "yarbo-host config: unexpected argument: extra"},
    {{"config", ""}, "yarbo-host config: empty MODULE"},
    {{"noise", "net.yarbo.kaleidon.noise.snoise3d", "--bogus", "1"}, "yarbo-host noise: unknown option: --bogus"},
    {{"noise", "net.yarbo.kaleidon.noise.snoise3d", "--flags"}, "yarbo-host noise: missing value of: --flags"},
    {{"noise", "net.yarbo.kaleidon.noise.snoise3d", "other"}, "yarbo-host noise: unexpected argument: other"},
    {{"noise", ""}, "yarbo-host noise: empty IDENTIFIER"},
    {{"noise", "a", "b\x01\xff"}, "yarbo-host noise: unexpected argument: b\\x01\\xff"},
    {{"texture", "--out", "f.bin", "extra"}, "yarbo-host texture: unexpected argument: extra"},
    {{"texture", "--out", "f.bin", "--bogus", "1"}, "yarbo-host texture: unknown option: --bogus"},
    {{"texture", "--out"}, "yarbo-host texture: missing value of: --out"},
    {{"texture", "--out", ""}, "yarbo-host texture: empty --out FILE"},
    // An option of one value given twice, on every command that has one.
    {{"noise", "a", "--flags", "1", "--flags", "2"}, "yarbo-host noise: option given twice: --flags"},
    {{"noise", "a", "--class", "future_version", "--class", "future_version"},
     "yarbo-host noise: option given twice: --class"},
    {{"noise", "a", "--target", "x", "--args", "y", "--target", "x"}, "yarbo-host noise: option given twice: --target"},
    {{"texture", "--out", "a.bin", "--out", "b.bin"}, "yarbo-host texture: option given twice: --out"},
    {{"texture", "--out", "f.bin", "--width", "1", "--width", "1"}, "yarbo-host texture: option given twice: --width"},
    {{"texture", "--out", "f.bin", "--rows", "1", "--layer", "1:8", "--rows", "9"},
     "yarbo-host texture: option given twice: --rows"},
  };
  ExpectUsageErrors(rows);
}

TEST(YarboHost, ProjectNvtxAndSpecNameTheWrongOptionTheMissingValueAndTheBadNumberWithStatus2)
{
  // Several rows sit on the edge of what is accepted: 1000001 is one above the --ranges limit,
  // 1e400 exceeds the largest double, and 1e lacks its exponent digits. Arguments ahead of the bad
  // one must be valid, since the message names the one refused: 0x280 passes as 640, so the error
  // falls on MODE.
  const UsageRow rows[] = {
    {{"project", "GetXYRange", "--bogus"}, "yarbo-host project: unknown option: --bogus"},
    {{"project", "GetXYRange", "--init"}, "yarbo-host project: missing value of: --init"},
    {{"project", "GetXYRange", "--init", "0,1,1,0,0,0x1g"},
     "yarbo-host project: --init takes six comma-separated numbers from 0 to 4294967295, not: 0,1,1,0,0,0x1g"},
    // WIDTH in hexadecimal reads as every command's numbers do; MODE is refused.
    {{"project", "ScreenToClipSpace", "1", "2", "3", "0x280", "480", "-1"},
     "yarbo-host project: MODE takes a number from 0 to 4294967295, not: -1"},
    {{"project", "MatrixFrustumRHS", "screen", "1", "2", "3", "4", "5", "1e"},
     "yarbo-host project: FAR takes 0 or a number of magnitude 5e-324 to 1.7976931348623157e+308, inf, -inf or "
     "nan, not: 1e"},
    {{"project", "MatrixFrustumRHS", "screen", "+-1", "2", "3", "4", "5", "6"},
     "yarbo-host project: LEFT takes 0 or a number of magnitude 5e-324 to 1.7976931348623157e+308, inf, -inf or "
     "nan, not: +-1"},
    {{"project", "MatrixFrustumRHS", "screen", "1", "+-inf", "3", "4", "5", "6"},
     "yarbo-host project: RIGHT takes 0 or a number of magnitude 5e-324 to 1.7976931348623157e+308, inf, -inf or "
     "nan, not: +-inf"},
    {{"project", "MatrixFrustumRHS", "screen", "1", "2", "1e400", "4", "5", "6"},
     "yarbo-host project: BOTTOM takes 0 or a number of magnitude 5e-324 to 1.7976931348623157e+308, inf, -inf or "
     "nan, not: 1e400"},
    {{"project", "Get\x01\xff"}, "yarbo-host project: unknown method: Get\\x01\\xff"},
    {{"project", ""}, "yarbo-host project: unknown method: \"\""},
    {{"nvtx", "--colour", "red"}, "yarbo-host nvtx: unknown option: --colour"},
    {{"nvtx", "red"}, "yarbo-host nvtx: unexpected argument: red"},
    {{"nvtx", "--ranges"}, "yarbo-host nvtx: missing value of: --ranges"},
    {{"nvtx", "--thread-name"}, "yarbo-host nvtx: missing value of: --thread-name"},
    {{"nvtx", "--library-folder", ""}, "yarbo-host nvtx: empty --library-folder DIR"},
    {{"spec", "--data-file", ""}, "yarbo-host spec: empty --data-file FILE"},
    {{"nvtx", "--ranges", "1000001"}, "yarbo-host nvtx: --ranges takes a number from 0 to 1000000, not: 1000001"},
    {{"nvtx", "--ranges", "-1"}, "yarbo-host nvtx: --ranges takes a number from 0 to 1000000, not: -1"},
    {{"nvtx", "--ranges", "0x\x7f"}, "yarbo-host nvtx: --ranges takes a number from 0 to 1000000, not: 0x\\x7f"},
    {{"spec", "--bogus"}, "yarbo-host spec: unknown option: --bogus"},
    {{"spec", "extra"}, "yarbo-host spec: unexpected argument: extra"},
    {{"spec", "--flags"}, "yarbo-host spec: missing value of: --flags"},
    {{"spec", "--flags", "011x"}, "yarbo-host spec: --flags takes a number from 0 to 4294967295, not: 011x"},
    {{"spec", "--data", "0g\x01"}, "yarbo-host spec: --data takes two hexadecimal digits per byte, not: 0g\\x01"},
    {{"spec", "--data", "00", "--data", "01"}, "yarbo-host spec: give the bytes once, with --data or --data-file"},
    // An option of one value given twice.
    {{"project", "GetXYRange", "--init", "0,1,1,0,0,1", "--init", "0,1,1,0,0,1"},
     "yarbo-host project: option given twice: --init"},
    {{"nvtx", "--ranges", "1", "--ranges", "2"}, "yarbo-host nvtx: option given twice: --ranges"},
    {{"nvtx", "--thread-name", "a", "--thread-name", "b"}, "yarbo-host nvtx: option given twice: --thread-name"},
    {{"nvtx", "--library-folder", "a", "--library-folder", "b"},
     "yarbo-host nvtx: option given twice: --library-folder"},
    {{"spec", "--flags", "1", "--flags", "2"}, "yarbo-host spec: option given twice: --flags"},
    {{"spec", "--data-file", "a", "--data-file", "b"}, "yarbo-host spec: option given twice: --data-file"},
  };
  ExpectUsageErrors(rows);
}

TEST(YarboHost, ConfigListsTheHostsVariablesThenTheModulesUnderTheirBinaries)
{
  // With and without a module path the output must have the same form, so both runs share the
  // checks.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"config"}, std::vector<std::string>{"config", YARBO_TEST_MODULE}})
  {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, args);
    ASSERT_EQ(run._status, 0) << run._err;
    std::istringstream text(run._out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
      lines.push_back(line);
    // The layout is the module's path, a heading with two variables for the host, a heading with
    // two variables for the module, and the unload line: 1 + 3 + 3 + 1 = 8. The fixed indexes
    // below rely on this count.
    ASSERT_EQ(lines.size(), 8u) << run._out;
    EXPECT_TRUE(lines[0].starts_with("module /") && lines[0].ends_with("/kaleidon_general.so")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("configuration of /") && lines[1].ends_with("/yarbo-host:")) << lines[1];
    // substr(7) drops "module " from the first line, so the heading must repeat exactly the path
    // reported there.
    EXPECT_EQ(lines[4], "configuration of " + lines[0].substr(7) + ":");
    // The indexes just after each heading, 1 and 4. Host and module must list the same two
    // variables with the same values.
    for (const std::size_t first : {2u, 5u})
    {
      EXPECT_EQ(lines[first], "  g_enableDebugBreak = 1  (enable debug breaks (when debugger is attached))");
      EXPECT_EQ(lines[first + 1], "  g_enableParallelFor = 1  (enable parallel execution of all ParallelFor loops)");
    }
    EXPECT_EQ(lines[7], "unloaded");
  }
  const ToolProcessRun missing = RunToolProcess(YARBO_TEST_TOOL, {"config", "/nonexistent/kaleidon_general.so"});
  EXPECT_EQ(missing._status, 1);
  // Here the message names the command, "yarbo-host config:", whereas the default command's load
  // failure begins with plain "yarbo-host:".
  EXPECT_TRUE(missing._err.starts_with("yarbo-host config: cannot load module /nonexistent/kaleidon_general.so: "))
    << missing._err;
  const ToolProcessRun help = RunToolProcess(YARBO_TEST_TOOL, {"config", "--help"});
  // Help that was asked for is a success and goes to stdout, unlike usage errors, which leave
  // stdout empty and exit with 2.
  EXPECT_EQ(help._status, 0);
  EXPECT_TRUE(help._out.starts_with("usage: yarbo-host config [MODULE]\n")) << help._out;
}

} // namespace
} // namespace yarbo::testing
