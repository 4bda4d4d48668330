/*
 * Checks the tool's texture command by comparing the bytes of the file it writes with a buffer
 * that the test fills itself through InitNoiseData. Most tests start the built tool as a process
 * of its own, while those about loading and unloading the module call the command inside the test
 * process, where module and block counts can be read afterwards. Both routes return the same
 * outcome of exit status and captured streams. The fixture gives each test a private folder, so a
 * test can tell that an output is absent or that nothing was left beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "host/loader/loader.h"
#include "host/tools/texture_command.h"
#include "noise/kd_noise_texture.h"
#include "tests/harness/live_blocks.h"
#include "tests/harness/tool_process.h"
#include "tests/module_frame/module_under_test.h"

namespace yarbo::host {
namespace {

struct CommandOutcome
{
  // 0 on success, 2 when the command line is refused, 1 when loading the module, filling or
  // writing fails.
  int status;
  std::string out;
  std::string err;
};

// The built tool, as a process of its own.
CommandOutcome RunCommand(std::vector<std::string> args)
{
  args.insert(args.begin(), "texture");
  const testing::ToolProcessRun run = testing::RunToolProcess(YARBO_TEST_TOOL, args);
  return {run._status, run._out, run._err};
}

// The command in this process, with the module at `modulePath`.
CommandOutcome RunInProcess(std::vector<std::string> args, const char* modulePath)
{
  // Here argv starts at the command's own name, with no program name before it.
  args.insert(args.begin(), "texture");
  // The pointers refer to the strings inside `args`, so `args` must not grow or be reassigned
  // between this loop and the call.
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = RunTextureCommand(static_cast<int>(argv.size()), argv.data(), modulePath);
  // Both captures end here whatever the status was, since gtest allows one capture per stream at a
  // time and the next call starts new ones.
  std::string out = ::testing::internal::GetCapturedStdout();
  std::string err = ::testing::internal::GetCapturedStderr();
  return {status, out, err};
}

// Each test writes its texture into a folder of its own, emptied and removed after it.
class TextureCommandTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    _folder = std::filesystem::path(::testing::TempDir()) / ("texture_command_test_" + std::to_string(::getpid()));
    // The process id keeps test processes that run at the same time apart. An id can come round
    // again, so a folder left by an earlier process is removed first.
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directory(_folder);
    _path = (_folder / "texture.bin").string();
  }
  // gtest runs this after a failed ASSERT too, so a failing test leaves no folder either.
  void TearDown() override { std::filesystem::remove_all(_folder); }

  std::vector<char> ReadOutput() const { return ReadBytes(_path); }
  Bool OutputExists() const { return std::ifstream(_path).good(); }
  // The names of the files in the test's folder.
  std::vector<std::string> FolderFiles() const
  {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_folder))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no particular order; sorting makes the list comparable
    // with a literal one.
    std::sort(names.begin(), names.end());
    return names;
  }

  // A file that cannot be opened reads as an empty vector, which never equals a fill of one row or
  // more, so a missing output fails the comparison.
  static std::vector<char> ReadBytes(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path _folder;
  std::string _path;
};

// The same fill made in the test: a zeroed buffer of rows * pitch bytes.
std::vector<char> DirectFill(Bool compat, Int width, UInt32 mode, Int pitch, Int rows,
                             const std::vector<NoiseLayerEntry>& layerEntries,
                             const std::vector<FbmTableEntry>& fbmEntries)
{
  NoiseLayerSet layers;
  FbmTableSet fbmTables;
  // EXPECT and not ASSERT, here and below, because a fatal assertion can't be used in a function
  // that returns a value.
  for (const auto& e : layerEntries)
    EXPECT_TRUE(layers.Insert(e).IsOk());
  for (const auto& e : fbmEntries)
    EXPECT_TRUE(fbmTables.Insert(e).IsOk());
  // The fill leaves some channels unwritten. Starting from zeros makes those bytes part of the
  // comparison with the tool's file.
  std::vector<char> bytes(static_cast<size_t>(rows * pitch), 0);
  EXPECT_TRUE(InitNoiseData(compat, width, mode, pitch, layers, fbmTables, bytes.data()).IsOk());
  return bytes;
}

TEST_F(TextureCommandTest, WritesTheFillOfAZeroedBuffer)
{
  // Two layers take four rows each, hence 8 rows. The tables add none: slot 13 lies in row 13 >> 2
  // = 3 and slot 2 in row 0.
  const CommandOutcome o =
    RunCommand({"--out", _path, "--class", "future_version", "--width", "512", "--data-mode", "0", "--layer", "5:8",
                "--layer", "6:4", "--fbm", "2.0:1.0:13", "--fbm", "1.5:0.5:2"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadOutput(),
            DirectFill(false, 512, 0, 512 * 16, 8, {{5, 8}, {6, 4}}, {{2.0f, 1.0f, 13}, {1.5f, 0.5f, 2}}));
}

TEST_F(TextureCommandTest, DefaultsAreOneRowOf256TexelsOfR18CompatibilityInDataMode3)
{
  // Without layers or tables the fill needs row 0 alone, and 256 texels of 16 bytes give the pitch
  // of 4096.
  const CommandOutcome o = RunCommand({"--out", _path});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadOutput(), DirectFill(true, 256, 3, 4096, 1, {}, {}));
}

TEST_F(TextureCommandTest, PitchAndRowsDefaultToWhatTheFillWritesAndCanBeGiven)
{
  // Tiles of power 8 are 256 texels long, so a width of 300 is written as two tiles, 512 texels.
  // Slot 21 lies in row 21 >> 2 = 5, beyond the layer's rows 0 to 3, which makes 6 rows.
  CommandOutcome o = RunCommand({"--out", _path, "--width", "300", "--layer", "1:8", "--fbm", "2:1:21"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadOutput(), DirectFill(true, 300, 3, 512 * 16, 6, {{1, 8}}, {{2.0f, 1.0f, 21}}));
  // Values above the need are taken as given: the layer needs 4 rows of 4096 bytes, and the
  // surplus stays zero.
  o = RunCommand({"--out", _path, "--row-pitch", "8192", "--rows", "10", "--layer", "1:8"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadOutput(), DirectFill(true, 256, 3, 8192, 10, {{1, 8}}, {}));
}

TEST_F(TextureCommandTest, ReadsNumbersInDecimalOrHexadecimalNeverOctal)
{
  // 010 rows are ten, not eight; 0x12c texels are 300.
  const CommandOutcome o = RunCommand({"--out", _path, "--width", "0x12c", "--rows", "010", "--row-pitch", "0x4000",
                                       "--data-mode", "00", "--layer", "0x10:010", "--fbm", "2:1:011"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Read as octal, 010 would give power 8 and 011 slot 9 instead of 11, which is channel 1 of row
  // 2 instead of channel 3. Power 10 makes a tile of 1024 texels, which fills the pitch of 0x4000
  // = 16384 bytes exactly.
  EXPECT_EQ(ReadOutput(), DirectFill(true, 300, 0, 16384, 10, {{16, 10}}, {{2.0f, 1.0f, 11}}));
}

TEST_F(TextureCommandTest, RowsOfFutureVersionLayersThatTheFillSkipsAreNotCounted)
{
  // A power outside 0 to 16 is skipped; the next layer takes its rows.
  CommandOutcome o = RunCommand({"--out", _path, "--class", "future_version", "--layer", "1:64", "--rows", "1"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadOutput(), DirectFill(false, 256, 3, 4096, 1, {{1, 64}}, {}));
  o = RunCommand({"--out", _path, "--class", "future_version", "--layer", "1:-1", "--layer", "2:4"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadOutput(), DirectFill(false, 256, 3, 4096, 4, {{1, -1}, {2, 4}}, {}));
}

TEST_F(TextureCommandTest, HelpStatesTheDefaults)
{
  // Help is given without --out, which an ordinary run requires.
  const CommandOutcome o = RunCommand({"--help"});
  EXPECT_EQ(o.status, 0);
  for (const char* piece : {"--out FILE", "r18_compatibility (default)", "future_version", "(default 256)",
                            "(default 3", "--row-pitch BYTES", "--rows N", "SEED:POWER", "LACUNARITY:INCREMENT:SLOT"})
    EXPECT_NE(o.out.find(piece), std::string::npos) << piece;
  EXPECT_FALSE(OutputExists());
}

TEST_F(TextureCommandTest, ErrorsPrintTheMessageExitNonZeroAndWriteNoFile)
{
  // `message` is the text expected right after the command's prefix on stderr.
  struct Case
  {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Example for the width limits: 0x7ffffffffffffff is 2^59 - 1 texels, whose 2^63 - 16 bytes
  // still fit an Int. A layer of power 4 rounds the row up to whole tiles of 16 texels, thus 2^59
  // texels or 2^63 bytes, one more than an Int holds. A pitch given by hand doesn't lift this
  // limit. The messages show numbers in decimal even where the option was given in hexadecimal.
  const Case kCases[] = {
    {{}, 2, "--out FILE is required"},
    {{"--class", "other"}, 2, "--class takes r18_compatibility or future_version, not: other"},
    {{"--layer", "5"}, 2, "--layer takes SEED:POWER, not: 5"},
    {{"--layer", "-1:8"}, 2, "--layer SEED takes a number from 0 to 4294967295, not: -1"},
    {{"--fbm", "2:1"}, 2, "--fbm takes LACUNARITY:INCREMENT:SLOT, not: 2:1"},
    {{"--width", "wide"}, 2, "--width takes a number from -9223372036854775808 to 9223372036854775807, not: wide"},
    {{"--width", "9223372036854775808"},
     2,
     "--width takes a number from -9223372036854775808 to 9223372036854775807, not: 9223372036854775808"},
    {{"--rows", "0"}, 2, "--rows takes a number from 1 to 9223372036854775807, not: 0"},
    {{"--data-mode", "-1"}, 2, "--data-mode takes a number from 0 to 4294967295, not: -1"},
    {{"--layer", "1:8:2"}, 2, "--layer takes SEED:POWER, not: 1:8:2"},
    {{"--layer", "0x100000000:8"}, 2, "--layer SEED takes a number from 0 to 4294967295, not: 0x100000000"},
    {{"--layer", "1:+8"}, 2, "--layer POWER takes a number from -9223372036854775808 to 9223372036854775807, not: +8"},
    {{"--fbm", "2:1:x"}, 2, "--fbm SLOT takes a number from -9223372036854775808 to 9223372036854775807, not: x"},
    // The factors are Float32 and finite.
    {{"--fbm", "1e50:1:0"}, 2, "--fbm LACUNARITY takes 0 or a number of magnitude 1e-45 to 3.4028235e+38, not: 1e50"},
    {{"--fbm", "2:1e-50:0"}, 2, "--fbm INCREMENT takes 0 or a number of magnitude 1e-45 to 3.4028235e+38, not: 1e-50"},
    {{"--fbm", "+-1:1:0"}, 2, "--fbm LACUNARITY takes 0 or a number of magnitude 1e-45 to 3.4028235e+38, not: +-1"},
    {{"--fbm", "inf:1:0"}, 2, "--fbm LACUNARITY takes 0 or a number of magnitude 1e-45 to 3.4028235e+38, not: inf"},
    {{"--fbm", "2:nan:0"}, 2, "--fbm INCREMENT takes 0 or a number of magnitude 1e-45 to 3.4028235e+38, not: nan"},
    {{"--depth", "3"}, 2, "unknown option: --depth"},
    {{"extra"}, 2, "unexpected argument: extra"},
    {{"--width"}, 2, "missing value of: --width"},
    // Rows of these widths have more bytes than an Int holds: at 16 bytes a texel, and in whole
    // tiles of a layer's table.
    {{"--width", "9223372036854775807"},
     2,
     "--width 9223372036854775807 gives rows of more than 9223372036854775807 bytes"},
    {{"--width", "0x800000000000000"},
     2,
     "--width 576460752303423488 gives rows of more than 9223372036854775807 bytes"},
    {{"--width", "0x7ffffffffffffff", "--layer", "1:4"},
     2,
     "--width 576460752303423487 gives rows of more than 9223372036854775807 bytes"},
    {{"--width", "9223372036854775807", "--row-pitch", "4096", "--layer", "1:8"},
     2,
     "--width 9223372036854775807 gives rows of more than 9223372036854775807 bytes"},
    {{"--rows", "2", "--layer", "1:8"}, 2, "--rows 2 is too few: the fill writes 4 rows"},
    // The buffer is capped at 4 GiB: one row of 2^32 + 16 bytes, and 2^20 + 1 rows of 4096.
    {{"--row-pitch", "0x100000010"}, 2, "1 rows of 4294967312 bytes are more than 4 GiB, the most this tool fills"},
    {{"--rows", "1048577"}, 2, "1048577 rows of 4096 bytes are more than 4 GiB, the most this tool fills"},
    {{"--row-pitch", "100"}, 1, "row pitch 100 cannot hold the 256 texels of 16 bytes that a row receives"},
    {{"--row-pitch", "-16"}, 1, "row pitch -16 cannot hold the 256 texels of 16 bytes that a row receives"},
    {{"--width", "0"}, 1, "noise texture width 0 is below 1"},
    {{"--layer", "1:17"}, 1, "permutation table power 17 is outside 0 to 16"},
    {{"--fbm", "2:1:-1"}, 1, "fbm table slot -1 is negative"},
  };
  for (const Case& c : kCases)
  {
    std::vector<std::string> args = c.args;
    // The case about the missing --out must run without it. For the others it goes in front:
    // placed at the end, it would stand where the case with a bare --width lacks its value.
    if (c.message != std::string("--out FILE is required"))
      args.insert(args.begin(), {"--out", _path});
    SCOPED_TRACE(c.message);
    const CommandOutcome o = RunCommand(args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_NE(o.err.find(std::string("yarbo-host texture: ") + c.message), std::string::npos) << o.err;
    // The folder is shared by all cases of the loop, so a file written by one of them would also
    // fail those after it.
    EXPECT_FALSE(OutputExists());
  }
}

TEST_F(TextureCommandTest, AnUnwritableFileIsAnError)
{
  // The parent folder doesn't exist, so the arguments are valid and only the write can fail, hence
  // status 1 and not 2.
  const CommandOutcome o = RunCommand({"--out", ::testing::TempDir() + "no/such/directory/texture.bin"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("cannot write"), std::string::npos) << o.err;
}

// A write that fails part of the way (here at the tool's file-size limit, below the texture's
// 4096 bytes) leaves the file as it was and no new file beside it.
TEST_F(TextureCommandTest, AFailedWriteLeavesTheFileAsItWasAndNothingBesideIt)
{
  const std::vector<char> before = {'o', 'l', 'd'};
  // The temporary stream closes at the end of this statement, so the three bytes are in the file
  // before the tool starts.
  std::ofstream(_path, std::ios::binary).write(before.data(), static_cast<std::streamsize>(before.size()));
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit is lowered. An unprivileged process can't raise a hard limit again, so
  // lowering that one would make the restore below fail.
  const rlimit small{1000, limit.rlim_max};
  // Beyond the limit a write fails with EFBIG, and SIGXFSZ, ignored here, stays ignored in the tool.
  const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The child process inherits both the limit and the ignored signal.
  const CommandOutcome o = RunCommand({"--out", _path});
  // Restored before the checks, so that the limit doesn't apply to anything this process writes
  // from here on.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, signalBefore);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "yarbo-host texture: cannot write " + _path + ": File too large\n");
  EXPECT_EQ(ReadOutput(), before);
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"texture.bin"});
}

// The file named may be the very module that fills it: the texture replaces the file, whose old
// contents stay for the mapping until the module is unloaded.
TEST_F(TextureCommandTest, WritesOverTheLoadedModuleFileWithoutHarmToTheModule)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  const std::string module = (_folder / "kaleidon_general.so").string();
  // A copy is used because the command replaces the file, and other tests still need the build's
  // module.
  std::filesystem::copy_file(YARBO_TEST_MODULE, module);
  const CommandOutcome o = RunInProcess({"--out", module, "--layer", "1:8"}, module.c_str());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadBytes(module), DirectFill(true, 256, 3, 4096, 4, {{1, 8}}, {}));
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"kaleidon_general.so"});
  EXPECT_EQ(host::GetLoadedModuleCount(), 0);
}

TEST_F(TextureCommandTest, AMissingOrUnloadableModuleIsAClearErrorAndWritesNoFile)
{
  struct Case
  {
    const char* path;
    std::string message;
  };
  // The first message stops at the colon because the system's own reason follows it. The second
  // path is a file that lacks the g_yarbo symbol.
  const Case kCases[] = {
    {"/nonexistent/kaleidon_general.so", "cannot load module /nonexistent/kaleidon_general.so: "},
    {YARBO_FIXTURE_NO_EXPORT, std::string(YARBO_FIXTURE_NO_EXPORT) + " is no yarbo module: it exports no g_yarbo"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.path);
    const CommandOutcome o = RunInProcess({"--out", _path, "--layer", "1:8"}, c.path);
    EXPECT_EQ(o.status, 1);
    // rfind with position 0 tests whether the text starts with the message.
    EXPECT_EQ(o.err.rfind("yarbo-host texture: " + c.message, 0), 0u) << o.err;
    EXPECT_FALSE(OutputExists());
    EXPECT_EQ(host::GetLoadedModuleCount(), 0);
  }
}

// In a sanitizer build a test binary run as a whole loads the module once: this is its only
// test that loads the build's module file (the one above loads a copy).
TEST_F(TextureCommandTest, InThisProcessLeavesNoModuleAndNoBlockBehind)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  // The baseline is taken before the command loads the module; the count at the end must come back
  // to it.
  const Int before = testing::LiveBlocksWithFreshRegistries();
  const CommandOutcome o = RunInProcess(
    {"--out", _path, "--class", "future_version", "--layer", "3:6", "--fbm", "2:0.5:6"}, YARBO_TEST_MODULE);
  ASSERT_EQ(o.status, 0) << o.err;
  // Slot 6 is channel 2 of row 1, inside the layer's four rows, so the table adds no row.
  EXPECT_EQ(ReadOutput(), DirectFill(false, 256, 3, 4096, 4, {{3, 6}}, {{2.0f, 0.5f, 6}}));
  EXPECT_EQ(host::GetLoadedModuleCount(), 0);
  EXPECT_EQ(testing::LiveBlocksWithFreshRegistries(), before);
}

} // namespace
} // namespace yarbo::host
