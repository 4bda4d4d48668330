// The closure of every accepted identifier compiles with the prelude: in glslangValidator as a
// desktop GLSL 4.30 and a GLSL ES 3.10 compute shader, and in Mesa, where it also runs. For
// every flag value (also those the call builder would correct), both classes and both data
// forms, with the call statement that the call builder writes. And one shader that calls every
// variant of every identifier links.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "noise/kd_noise_call.h"
#include "noise/kd_noise_catalogue.h"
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

// glslangValidator's log for the whole shader of `shader`, followed by its source; empty when
// it compiles and links.
std::string GlslangVerdict(const NoiseShader& shader)
{
  const auto source = ShaderSource(shader);
  if (!source.ok())
    return source.error;
  const std::string log = testbed::ValidateGlsl(source.value, testbed::GlslStage::kCompute);
  return log.empty() ? log : log + "\n" + source.value;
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
  const auto texture = FillTestNoiseTexture(false, 3);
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
          if (haveGlslang)
          {
            EXPECT_EQ(GlslangVerdict(shader), "");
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

TEST(ClosureCompileTest, TheCallTableHoldsEveryAcceptedIdentifierInMatchOrder)
{
  const auto identifiers = GetNoiseCatalogue();
  ASSERT_EQ(std::size(kDefinedNoiseCalls), identifiers.size());
  for (std::size_t i = 0; i < identifiers.size(); ++i)
    EXPECT_EQ(kDefinedNoiseCalls[i].identifier, identifiers[i]._id.GetView());
}

// Every variant that every identifier keeps, called from one main, in one set: the definitions
// of shared callees are written once and nothing is left undefined.
TEST(ClosureCompileTest, OneShaderCallingEveryFunctionLinks)
{
  const bool haveGlslang = !testbed::FindGlslangValidator().empty();
  if (!haveGlslang)
    ADD_FAILURE() << "glslangValidator not found on PATH (Debian package glslang-tools)";
  const auto texture = FillTestNoiseTexture(false, 3);
  ASSERT_TRUE(texture.ok()) << texture.error;
  for (bool compat : {true, false})
  {
    for (std::uint32_t mode : {3u, 2u})
    {
      SCOPED_TRACE(::testing::Message() << (compat ? "r18_compatibility" : "future_version") << ", mode " << mode);
      NoiseShader shader{.compatibilityMode = compat, .noiseDataMode = mode, .body = "\tvalues[0] = 0.0;\n"};
      int calls = 0;
      for (const Closure& closure : kDefinedNoiseCalls)
      {
        for (std::uint32_t flags = 0; flags < 4; ++flags)
        {
          UInt32 kept = flags;
          (void)ProgramFactoryAddNoiseCall(MakeId(closure.identifier), kept, CString(), CString());
          if (kept != flags)
            continue; // a variant the identifier lacks
          shader.requests.emplace_back(closure.identifier, flags);
          std::string statement = CallStatement(closure, flags);
          statement.replace(statement.find(" = "), 3, " += ");
          shader.body += statement;
          ++calls;
        }
      }
      EXPECT_EQ(calls, 101); // the variants the identifier table keeps
      for (std::string_view version : {testbed::kGlsl430, testbed::kGlslEs310})
      {
        SCOPED_TRACE(version);
        shader.version = version;
        if (haveGlslang)
        {
          EXPECT_EQ(GlslangVerdict(shader), "");
        }
      }
      // Mesa inlines every call: one combination keeps the run short.
      if (compat || mode != 3u)
        continue;
      YARBO_SKIP_WITHOUT_GL();
      const auto run = Evaluate(shader, texture.value, {0.3f, -1.7f, 2.2f, 5.5f, -0.5f, 0.5f, 1.5f, 2.0f});
      ASSERT_TRUE(run.ok()) << run.error;
      EXPECT_TRUE(std::isfinite(run.value[0]) && std::isfinite(run.value[1]));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Identifiers, ClosureCompileTest, ::testing::ValuesIn(kDefinedNoiseCalls),
                         [](const ::testing::TestParamInfo<Closure>& info) {
                           std::string_view id = info.param.identifier;
                           return std::string(id.substr(id.rfind('.') + 1));
                         });

} // namespace
} // namespace yarbo::testing
