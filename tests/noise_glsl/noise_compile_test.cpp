// Every closure the generator defines compiles with the prelude: in glslangValidator as a
// desktop GLSL 4.30 and a GLSL ES 3.10 compute shader, and in Mesa, where it also runs. For
// every flag value (also those the call builder would correct), both classes and both data
// forms, with the call statement that the call builder writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "kd_noise_call.h"
#include "tests/noise_glsl/defined_noise_calls.h"
#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/noise_glsl/noise_text_helpers.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_test_macros.h"
#include "tests/support/glslang.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo::testing {
namespace {

using Closure = DefinedNoiseCall;

// The statement ProgramFactoryAddNoiseCall writes, with the flags it corrects.
std::string CallStatement(const Closure& closure, std::uint32_t flags)
{
  UInt32 corrected = flags;
  const std::string arguments = std::string(closure.arguments) + ((flags & KALEIDON_NOISE_FLAGS_REPEAT) ? ", 7" : "");
  const Result<CString> statement =
    ProgramFactoryAddNoiseCall(MakeId(closure.identifier), corrected, MakeCString("values[0]"), MakeCString(arguments));
  EXPECT_TRUE(statement.IsOk());
  // A REPEAT the identifier lacks takes no repeat argument.
  if ((flags & ~corrected) & KALEIDON_NOISE_FLAGS_REPEAT)
  {
    UInt32 plain = flags & ~KALEIDON_NOISE_FLAGS_REPEAT;
    const Result<CString> retry = ProgramFactoryAddNoiseCall(MakeId(closure.identifier), plain,
                                                             MakeCString("values[0]"), MakeCString(closure.arguments));
    return retry.IsOk() ? "\t" + std::string(retry.GetValue().GetView()) : "";
  }
  return statement.IsOk() ? "\t" + std::string(statement.GetValue().GetView()) : "";
}

class ClosureCompileTest : public ::testing::TestWithParam<Closure>
{
};

TEST_P(ClosureCompileTest, CompilesInGlslangAsGlsl430AndEs310AndRunsInMesa)
{
  const Closure& closure = GetParam();
  const bool haveGlslang = !testbed::FindGlslangValidator().empty();
  const bool haveGl = testbed::GlUnavailableReason().empty();
  if (!haveGlslang)
    ADD_FAILURE() << "glslangValidator not found on PATH (Debian package glslang-tools)";
  const auto texture = FillNoiseTexture(false, 3);
  ASSERT_TRUE(texture.ok()) << texture.error;
  for (std::uint32_t flags = 0; flags < 4; ++flags)
  {
    for (bool compat : {true, false})
    {
      for (std::uint32_t mode : {3u, 2u})
      {
        SCOPED_TRACE(::testing::Message() << closure.identifier << ", flags " << flags << ", "
                                          << (compat ? "r18_compatibility" : "future_version") << ", mode " << mode);
        NoiseShader shader{.compatibilityMode = compat,
                           .noiseDataMode = mode,
                           .requests = {{closure.identifier, flags}},
                           .body = CallStatement(closure, flags)};
        ASSERT_FALSE(shader.body.empty());
        for (std::string_view version : {testbed::kGlsl430, testbed::kGlslEs310})
        {
          SCOPED_TRACE(version);
          shader.version = version;
          const auto source = ShaderSource(shader);
          ASSERT_TRUE(source.ok()) << source.error;
          if (haveGlslang)
          {
            EXPECT_EQ(testbed::ValidateGlsl(source.value, testbed::GlslStage::kCompute), "") << source.value;
          }
          if (haveGl)
          {
            const auto run = Evaluate(shader, texture.value, {0.3f, -1.7f, 2.2f, 5.5f});
            ASSERT_TRUE(run.ok()) << run.error;
            EXPECT_TRUE(std::isfinite(run.value[0]));
          }
        }
      }
    }
  }
  if (!haveGl)
  {
    if (testbed::GlRequired())
      FAIL() << testbed::GlUnavailableReason();
    GTEST_SKIP() << "compiled with glslangValidator only: " << testbed::GlUnavailableReason();
  }
}

INSTANTIATE_TEST_SUITE_P(Identifiers, ClosureCompileTest, ::testing::ValuesIn(kDefinedNoiseCalls),
                         [](const ::testing::TestParamInfo<Closure>& info) {
                           std::string_view id = info.param.identifier;
                           return std::string(id.substr(id.rfind('.') + 1));
                         });

} // namespace
} // namespace yarbo::testing
