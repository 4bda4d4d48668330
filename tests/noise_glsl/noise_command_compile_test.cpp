// `yarbo-host noise` prints, for every accepted identifier, a statement and the closure's code
// that together make a complete shader body: with the prelude and a main around the
// statement it compiles in glslangValidator (GLSL 4.30) and runs in Mesa. For the plain
// variant and for every variant the identifier keeps with both flags asked for, in both
// classes and both data forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "noise/kd_noise_catalogue.h"
#include "tests/harness/tool_process.h"
#include "tests/noise_glsl/defined_noise_calls.h"
#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/support/compute_runner.h"
#include "tests/support/gl_context.h"
#include "tests/support/glslang.h"
#include "tests/support/noise_prelude.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo::testing {
namespace {

// The tool's output as one compute shader: the closure's code before main, the statement in it.
std::string ShaderOfToolOutput(const std::string& output, std::uint32_t mode)
{
  const std::size_t blank = output.find("\n\n");
  const std::string statement = output.substr(0, blank + 1);
  const std::string code = output.substr(blank + 2);
  const auto prelude = testbed::NoisePrelude({.noiseDataMode = mode});
  EXPECT_TRUE(prelude.ok()) << prelude.error;
  return std::string(testbed::kGlsl430) + prelude.value + std::string(testbed::kComputeInterfaceGlsl) + code +
         "layout(local_size_x = 1) in;\nvoid main()\n{\n\tvec4 p = points[0];\n\tNoiseData data = NoiseData(0);\n"
         "\tFbmData fbm = FbmData(0, 2);\n\t" +
         statement + "\tresults[0] = value;\n}\n";
}

TEST(NoiseCommandCompileTest, PrintsACompilableShaderBodyForEveryAcceptedIdentifier)
{
  const bool haveGlslang = !testbed::FindGlslangValidator().empty();
  if (!haveGlslang)
    ADD_FAILURE() << "glslangValidator not found on PATH (Debian package glslang-tools)";
  const bool haveGl = testbed::GlUnavailableReason().empty();
  if (!haveGl && testbed::GlRequired())
    FAIL() << testbed::GlUnavailableReason();
  const auto identifiers = GetNoiseCatalogue();
  ASSERT_EQ(std::size(kDefinedNoiseCalls), identifiers.size());
  for (std::size_t i = 0; i < identifiers.size(); ++i)
  {
    const DefinedNoiseCall& call = kDefinedNoiseCalls[i];
    const bool repeat = (identifiers[i]._keptFlags & KALEIDON_NOISE_FLAGS_REPEAT) != 0;
    for (const char* noiseClass : {"r18_compatibility", "future_version"})
    {
      for (std::uint32_t mode : {3u, 2u})
      {
        for (bool both : {false, true})
        {
          SCOPED_TRACE(::testing::Message() << call.identifier << ", " << noiseClass << ", mode " << mode
                                            << (both ? ", flags 3" : ", flags 0"));
          const std::string arguments = std::string(call.arguments) + (both && repeat ? ", 7" : "");
          const ToolProcessRun run = RunToolProcess(
            YARBO_TEST_TOOL, {"noise", std::string(call.identifier), "--class", noiseClass, "--flags", both ? "3" : "0",
                              "--data-mode", std::to_string(mode), "--args", arguments});
          ASSERT_EQ(run._status, 0) << run._err;
          ASSERT_NE(run._out.find("\n\n"), std::string::npos) << run._out;
          const std::string source = ShaderOfToolOutput(run._out, mode);
          if (haveGlslang)
          {
            EXPECT_EQ(testbed::ValidateGlsl(source, testbed::GlslStage::kCompute), "") << source;
          }
          if (haveGl)
          {
            const auto texture = FillTestNoiseTexture(std::string_view(noiseClass) == "r18_compatibility", mode);
            ASSERT_TRUE(texture.ok()) << texture.error;
            const testbed::TextureBytes bytes = texture.value.GetBytes();
            const auto result = testbed::RunCompute(source, &bytes, std::vector<float>{0.3f, -1.7f, 2.2f, 5.5f}, 1);
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_TRUE(std::isfinite(result.value[0]));
          }
        }
      }
    }
  }
}

} // namespace
} // namespace yarbo::testing
