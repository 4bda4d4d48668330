// `yarbo-host noise`: the statement, a blank line and the closure's code; the defaults; the
// module's message for an unknown identifier; malformed command lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/tools/noise_command.h"
#include "kd_noise_closure.h"
#include "kd_noise_code.h"

namespace yarbo {
namespace {

struct CommandRun
{
  int status;
  std::string out;
  std::string err;
};

std::string ReadAll(std::FILE* file)
{
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

CommandRun RunCommand(std::vector<std::string> args)
{
  args.insert(args.begin(), "noise");
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = host::RunNoiseCommand(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, ReadAll(out), ReadAll(err)};
}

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
  EXPECT_EQ(run.out, "r = Fbm4dR(data, fbm, p, 4.0, 7); \n\n" + Code(false, "net.yarbo.kaleidon.noise.fbm4d", 2, 2));
  EXPECT_EQ(run.err, "");
}

TEST(NoiseCommandTest, UsesItsDefaults)
{
  const CommandRun run = RunCommand({"net.yarbo.kaleidon.noise.snoise3d"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "float value = SNoise3d(data, p); \n\n" + Code(true, "net.yarbo.kaleidon.noise.snoise3d", 0, 3));
  const CommandRun help = RunCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* stated :
       {"r18_compatibility (default)", "default 3", "default 0", "default \"float value\"", "default \"data, p\""})
    EXPECT_NE(help.out.find(stated), std::string::npos) << stated;
}

TEST(NoiseCommandTest, AnUnknownIdentifierPrintsTheModulesMessageAndFails)
{
  const CommandRun run = RunCommand({"net.yarbo.render.rendernoiseclass.perlin"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("noise Id net.yarbo.render.rendernoiseclass.perlin is unknown"), std::string::npos) << run.err;
}

TEST(NoiseCommandTest, RejectsMalformedCommandLines)
{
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

} // namespace
} // namespace yarbo
