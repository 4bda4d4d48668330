// The code that the noise-code corpus inputs write compiles with glslangValidator, after the
// test prelude, as GLSL 4.30 and GLSL ES 3.10.
#include <gtest/gtest.h>

#include "fuzz/noise_code_target.h"
#include "tests/fuzz_corpus/corpus_files.h"
#include "tests/support/glslang.h"
#include "tests/support/noise_prelude.h"

namespace yarbo::testing {
namespace {

// Runs each corpus input through the noise-code generator and has glslangValidator compile the
// result as a compute shader, once per GLSL version. The generated code stands beside an empty
// main that does not call it, so compiling is all that is tested.
TEST(NoiseCodeCorpusTest, TheWrittenCodeCompiles)
{
  ASSERT_FALSE(testbed::FindGlslangValidator().empty()) << "glslangValidator not found (Debian package glslang-tools)";
  int compiled = 0;
  for (const CorpusFile& file : ReadCorpus(YARBO_CORPUS_DIR))
  {
    SCOPED_TRACE(file.name);
    const fuzz::NoiseCodeOutput output =
      fuzz::GenerateNoiseCode(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size());
    if (output.code.empty())
      continue;
    const auto prelude = testbed::NoisePrelude({.noiseDataMode = output.noiseDataMode});
    ASSERT_TRUE(prelude.ok()) << prelude.error;
    for (std::string_view version : {testbed::kGlsl430, testbed::kGlslEs310})
    {
      // The version text leads because GLSL allows only comments and white space before a #version
      // directive.
      const std::string source =
        std::string(version) + "layout(local_size_x = 1) in;\n" + prelude.value + output.code + "void main()\n{\n}\n";
      EXPECT_EQ(testbed::ValidateGlsl(source, testbed::GlslStage::kCompute), "") << source;
    }
    ++compiled;
  }
  // Inputs that yield no code are skipped, so without this count the test could pass having
  // compiled nothing.
  EXPECT_GT(compiled, 0);
}

} // namespace
} // namespace yarbo::testing
