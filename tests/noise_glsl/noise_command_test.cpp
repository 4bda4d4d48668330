// `yarbo-host noise`: the statement, a blank line and the closure's code; the defaults; the
// module's message for an unknown identifier; malformed command lines; the module reached
// through the noise registry only, a clear error without it, nothing left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/loader/loader.h"
#include "host/registry/registries.h"
#include "host/tools/noise_command.h"
#include "host/tools/noise_module_session.h"
#include "noise/kd_noise_closure.h"
#include "noise/kd_noise_code.h"
#include "tests/harness/live_blocks.h"
#include "tests/harness/tool_process.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// Both ways of running the command return this, so tests can check a separate process and a run in
// this process alike.
struct CommandRun
{
  // The tests expect 0 for success, 1 when the identifier or the module is the problem, and 2 when
  // the command line itself is malformed.
  int status;
  std::string out;
  std::string err;
};

// The built tool, as a process of its own.
CommandRun RunCommand(std::vector<std::string> args)
{
  args.insert(args.begin(), "noise");
  const testing::ToolProcessRun run = testing::RunToolProcess(YARBO_TEST_TOOL, args);
  return {run._status, run._out, run._err};
}

// The command in this process, with the module at `modulePath`.
CommandRun RunInProcess(std::vector<std::string> args, const char* modulePath)
{
  // The subcommand's name takes the place of argv[0]. It has to be inserted before the pointers
  // below are taken, since inserting can move the strings.
  args.insert(args.begin(), "noise");
  // Holds pointers into the strings of `args`, which therefore has to stay unchanged until the
  // command returns.
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  // Temporary files stand in for the standard streams, so that what the command writes can be read
  // back as text.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = host::RunNoiseCommand(static_cast<int>(argv.size()), argv.data(), out, err, modulePath);
  return {status, testing::ReadWhole(out), testing::ReadWhole(err)};
}

// Computes the expected code by calling the closure and the assembly directly, without the tool or
// a module. The check inside is an EXPECT because ASSERT macros cannot be used in a function that
// returns a value.
std::string Code(Bool compat, const char* identifier, UInt32 flags, UInt32 mode)
{
  NoiseFunctionSet set;
  EXPECT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId(identifier), flags).IsOk());
  CString out;
  ProgramFactoryAddNoiseCode(compat, set, mode, out);
  return std::string(out.GetView());
}

TEST(NoiseCommandTest, PrintsTheStatementABlankLineAndTheClosureWithCorrectedFlags)
{
  // fbm4d has no ABSOLUTE: flags 3 become 2.
  const CommandRun run = RunCommand({"net.yarbo.kaleidon.noise.fbm4d", "--flags", "3", "--class", "future_version",
                                     "--data-mode", "2", "--target", "r", "--args", "data, fbm, p, 4.0, 7"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The statement ends in "; " with a trailing space; the first newline ends its line and the
  // second makes the blank line. The expected code is built with flags 2, the corrected value, not
  // the 3 given on the command line.
  EXPECT_EQ(run.out, "r = Fbm4dR(data, fbm, p, 4.0, 7); \n\n" + Code(false, "net.yarbo.kaleidon.noise.fbm4d", 2, 2));
  EXPECT_EQ(run.err, "");
}

TEST(NoiseCommandTest, UsesItsDefaults)
{
  const CommandRun run = RunCommand({"net.yarbo.kaleidon.noise.snoise3d"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Every default shows here: target `float value`, arguments `data, p`, and code for the
  // compatibility class with flags 0 and mode 3. The help text below has to state the same values.
  EXPECT_EQ(run.out, "float value = SNoise3d(data, p); \n\n" + Code(true, "net.yarbo.kaleidon.noise.snoise3d", 0, 3));
  const CommandRun help = RunCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* stated :
       {"r18_compatibility (default)", "default 3", "default 0", "default \"float value\"", "default \"data, p\""})
    EXPECT_NE(help.out.find(stated), std::string::npos) << stated;
}

TEST(NoiseCommandTest, ReadsFlagsInDecimalOrHexadecimalNeverOctal)
{
  // fbm4d has REPEAT only: 11 (0b1011) keeps it, 9 (octal 011) would not.
  struct Row
  {
    const char* _flags;
    const char* _statement;
  };
  // Only bit 1 decides between the two names. 0x2 has it; 0X0d is 13 (0b1101) and does not. 0009
  // is 9 (0b1001) and lacks it as well, and its digit 9 would not even be valid in octal.
  const Row rows[] = {
    {"011", "float value = Fbm4dR(data, p); "},
    {"0x2", "float value = Fbm4dR(data, p); "},
    {"0X0d", "float value = Fbm4d(data, p); "},
    {"0009", "float value = Fbm4d(data, p); "},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row._flags);
    // The data mode is given in hexadecimal here, so that option has to accept the same notation.
    const CommandRun run = RunCommand({"net.yarbo.kaleidon.noise.fbm4d", "--flags", row._flags, "--data-mode", "0x3"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Compares the first line only, up to but without the newline; the trailing space is part of
    // the statement.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), row._statement);
  }
}

TEST(NoiseCommandTest, UsageErrorsNameTheOptionOrArgumentAtFault)
{
  struct Row
  {
    std::vector<std::string> _args;
    const char* _error;
  };
  // Each row reaches a different message. "0x" is a prefix without digits, 4294967295 is the
  // largest 32-bit unsigned value, and the newline in "r19\n" has to appear as the four characters
  // \x0a so that the message stays on one line.
  const Row rows[] = {
    {{"net.yarbo.kaleidon.noise.snoise3d", "--bogus", "1"}, "yarbo-host noise: unknown option: --bogus"},
    {{"net.yarbo.kaleidon.noise.snoise3d", "--target"}, "yarbo-host noise: missing value of: --target"},
    {{"net.yarbo.kaleidon.noise.snoise3d", "--flags", "0x"},
     "yarbo-host noise: --flags takes a number from 0 to 4294967295, not: 0x"},
    {{"net.yarbo.kaleidon.noise.snoise3d", "--class", "r19\n"},
     "yarbo-host noise: --class takes r18_compatibility or future_version, not: r19\\x0a"},
    {{"net.yarbo.kaleidon.noise.snoise3d", "net.yarbo.kaleidon.noise.snoise4d"},
     "yarbo-host noise: unexpected argument: net.yarbo.kaleidon.noise.snoise4d"},
    {{}, "yarbo-host noise: no noise identifier given"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(::testing::PrintToString(row._args));
    const CommandRun run = RunCommand(row._args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string(row._error) + "\n(see yarbo-host noise --help)\n");
  }
}

TEST(NoiseCommandTest, PrintsTheBytesOfAnIdentifierThatAreNotPrintableAsEscapes)
{
  struct Row
  {
    const char* _identifier;
    const char* _err;
  };
  // In the input, \x1b and \xff are single bytes, and each escape ends there because the next
  // character is no hexadecimal digit. In the expected text the doubled backslash stands for a
  // literal one, so byte 0x1b is printed as four visible characters.
  const Row rows[] = {
    {"net.yarbo.kaleidon.noise.\x1b[2Jsnoise\x7f",
     "yarbo-host noise: noise Id net.yarbo.kaleidon.noise.\\x1b[2Jsnoise\\x7f is unknown\n"},
    // Bytes that are no UTF-8, as given.
    {"net.yarbo.kaleidon.noise.\xffsnoise\xc3",
     "yarbo-host noise: noise Id net.yarbo.kaleidon.noise.\\xffsnoise\\xc3 is unknown\n"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row._err);
    const CommandRun run = RunCommand({row._identifier});
    // Status 1 and not 2: the command line is well formed, only the identifier is unknown.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row._err);
  }
}

TEST(NoiseCommandTest, AnUnknownIdentifierPrintsTheModulesMessageAndFails)
{
  const CommandRun run = RunCommand({"net.yarbo.render.rendernoiseclass.perlin"});
  EXPECT_EQ(run.status, 1);
  // Nothing may reach standard output before the identifier is known to be valid, not even the
  // statement.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("noise Id net.yarbo.render.rendernoiseclass.perlin is unknown"), std::string::npos) << run.err;
}

// An identifier text too long for an identifier (only a caller in this process can pass one:
// the system limits a single argument to far less) is refused before the module sees it.
TEST(NoiseCommandTest, RefusesAnIdentifierTextTooLongForAnIdentifier)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  // The known identifier has 33 bytes and the padding 1048576, which gives the 1048609 in the
  // expected message. Changing either means changing that number.
  const std::string overLong = "net.yarbo.kaleidon.noise.snoise3d" + std::string(std::size_t{1} << 20, 'x');
  const CommandRun run = RunInProcess({overLong}, YARBO_TEST_MODULE);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("yarbo-host noise: an identifier text of 1048609 bytes is longer than"), std::string::npos)
    << run.err.substr(0, 200);
  // The command ran in this process, so its error could stay set here; clearing it keeps it from
  // the tests that follow.
  SystemInterface::SetCurrentError(Error());
}

TEST(NoiseCommandTest, RejectsMalformedCommandLines)
{
  // Covers the ends of the number range: -1 must not wrap to a large value, and 4294967296 is one
  // more than fits in 32 bits. Here only the status, the empty output and the hint at --help are
  // checked, not the exact wording.
  const std::vector<std::vector<std::string>> cases = {
    {},
    {"net.yarbo.kaleidon.noise.snoise3d", "--flags"},
    {"net.yarbo.kaleidon.noise.snoise3d", "--flags", "-1"},
    {"net.yarbo.kaleidon.noise.snoise3d", "--flags", "4294967296"},
    {"net.yarbo.kaleidon.noise.snoise3d", "--data-mode", "three"},
    {"net.yarbo.kaleidon.noise.snoise3d", "--class", "r19"},
    {"net.yarbo.kaleidon.noise.snoise3d", "--colour", "red"},
    {"net.yarbo.kaleidon.noise.snoise3d", "net.yarbo.kaleidon.noise.snoise4d"},
  };
  for (const auto& args : cases)
  {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CommandRun run = RunCommand(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
  }
}

// The output, from objects the test takes from the module's noise registry itself.
struct ModuleCase
{
  // Used twice: as the value of --class and as the last component of the class identifier looked
  // up in the registry.
  const char* _class;
  const char* _identifier;
  UInt32 _flags;
  UInt32 _mode;
};

// The first two rows differ only in the class and have to stay in front, because the test compares
// their outputs by index.
constexpr ModuleCase kModuleCases[] = {
  {"r18_compatibility", "net.yarbo.kaleidon.noise.turbulence4d", 3, 3},
  {"future_version", "net.yarbo.kaleidon.noise.turbulence4d", 3, 3},
  {"r18_compatibility", "net.yarbo.kaleidon.noise.snoise4d", 2, 0},
  {"future_version", "net.yarbo.kaleidon.noise.ridgedmultifractal3d", 1, 4},
  {"future_version", "net.yarbo.render.rendernoiseclass.electric", 0, 2},
};

CString MakeText(std::string_view text)
{
  return CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE).GetValue();
}

std::string OutputOfModuleObject(const ModuleCase& c)
{
  // Follows the module's own path: find the registry, find the class in it, create an object, then
  // call the three interface functions on it. No part of the tool is used, so the result is an
  // independent expectation.
  const Registry* registry = host::FindRegistryById(MakeId("net.yarbo.kaleidon.registry.kaleidonnoiseclasses"));
  const std::string classId = std::string("net.yarbo.kaleidon.kaleidonnoiseclass.") + c._class;
  DataType type = nullptr;
  const void* value = registry ? host::FindEntry(registry, MakeId(classId), &type) : nullptr;
  // A missing registry also ends here, since `value` is then null. The type is read only when an
  // entry was found.
  if (!value || type->_id != kClassReferenceTypeId)
  {
    ADD_FAILURE() << "the module publishes no class " << classId;
    return {};
  }
  // The entry's value is the address of a class pointer, not the class itself, hence the extra
  // dereference.
  Result<ObjectRef> created = ClassInterface::Create(*static_cast<const ClassObject* const*>(value), YARBO_HERE);
  EXPECT_TRUE(created.IsOk());
  // Borrowed from `created`, which has to live until the last call on the object.
  const ObjectHeader* noise = created.GetValue().Get();
  // A variable of its own because the call builder corrects the flags. The call therefore comes
  // before the closure, which has to work with the corrected value.
  UInt32 flags = c._flags;
  const Result<CString> call = KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(
    noise, MakeId(c._identifier), flags, MakeText("vec2 n"), MakeText("data, q, 3.0"));
  EXPECT_TRUE(call.IsOk());
  NoiseFunctionSet functions;
  EXPECT_TRUE(
    KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, functions, MakeId(c._identifier), flags).IsOk());
  CString code;
  KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, functions, c._mode, code);
  // One newline is enough here: the call text already ends its own line, so this one makes the
  // blank line that the tool prints.
  return std::string(call.GetValue().GetView()) + "\n" + std::string(code.GetView());
}

TEST(NoiseCommandTest, PrintsWhatTheObjectOfTheModulesNoiseClassWrites)
{
  // Loads the module into this process for `OutputOfModuleObject`; the tool runs as a separate
  // process and does its own loading.
  YARBO_LOAD_TEST_MODULE(module);
  std::vector<std::string> outputs;
  for (const ModuleCase& c : kModuleCases)
  {
    SCOPED_TRACE(std::string(c._class) + " " + c._identifier);
    const CommandRun run =
      RunCommand({c._identifier, "--class", c._class, "--flags", std::to_string(c._flags), "--data-mode",
                  std::to_string(c._mode), "--target", "vec2 n", "--args", "data, q, 3.0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, OutputOfModuleObject(c));
    outputs.push_back(run.out);
  }
  EXPECT_NE(outputs[0], outputs[1]) << "the two classes write different code for turbulence4d";
}

TEST(NoiseCommandTest, AMissingOrUnloadableModuleIsAClearErrorAndExitsNonZero)
{
  const std::string notAnObject = ::testing::TempDir() + "noise_command_test_not_a_module.so";
  if (std::FILE* file = std::fopen(notAnObject.c_str(), "w"))
  {
    std::fputs("not a shared object\n", file);
    std::fclose(file);
  }
  struct Case
  {
    std::string path;
    std::string message;
  };
  // Three ways to fail: no such file, a file that is no shared object, and a shared object without
  // the expected export. The first two messages stop at the colon because the system's own wording
  // follows.
  const Case kCases[] = {
    {"/nonexistent/kaleidon_general.so", "cannot load module /nonexistent/kaleidon_general.so: "},
    {notAnObject, "cannot load module " + notAnObject + ": "},
    {YARBO_FIXTURE_NO_EXPORT, std::string(YARBO_FIXTURE_NO_EXPORT) + " is no yarbo module: it exports no g_yarbo"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.path);
    const CommandRun run = RunInProcess({"net.yarbo.kaleidon.noise.snoise3d"}, c.path.c_str());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check
    // that leaves the rest of the message open.
    EXPECT_EQ(run.err.rfind("yarbo-host noise: " + c.message, 0), 0u) << run.err;
    EXPECT_EQ(host::GetLoadedModuleCount(), 0);
  }
  std::remove(notAnObject.c_str());
}

TEST(NoiseCommandTest, WithoutTheModulesRegistryEntryThereIsNoNoiseObject)
{
  const Result<ObjectRef> created = host::CreateNoiseObject("r18_compatibility");
  ASSERT_FALSE(created.IsOk());
  // The short class name is completed to its full identifier, and the message names both that and
  // the registry searched.
  EXPECT_EQ(testing::ErrorText(created.GetError()),
            "no noise class net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility in registry "
            "net.yarbo.kaleidon.registry.kaleidonnoiseclasses");
  SystemInterface::SetCurrentError(Error());
}

// After the test that loads the module through the test's own means: in a sanitizer build a
// test binary run as a whole loads it once, and this test is then skipped.
TEST(NoiseCommandTest, InThisProcessLeavesNoModuleAndNoBlockBehind)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  // The baseline has to be taken before the run and by the same function as the count at the end,
  // otherwise the two would not be comparable. The command runs in this process because blocks
  // left behind in another one could not be counted here.
  const Int before = testing::LiveBlocksWithFreshRegistries();
  const CommandRun run = RunInProcess({"net.yarbo.kaleidon.noise.fbm4d", "--flags", "2"}, YARBO_TEST_MODULE);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "float value = Fbm4dR(data, p); \n\n" + Code(true, "net.yarbo.kaleidon.noise.fbm4d", 2, 3));
  EXPECT_EQ(host::GetLoadedModuleCount(), 0);
  EXPECT_EQ(testing::LiveBlocksWithFreshRegistries(), before);
}

} // namespace
} // namespace yarbo
