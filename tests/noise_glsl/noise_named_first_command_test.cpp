// `yarbo-host noise` for the named noises Zada, WavyTurbulence, Vl, Stupl, Sema, Poxo, Pezo,
// Ober and Nutous: it prints the call statement, a blank line and the closure the generator
// writes, and the printout makes a shader that glslangValidator accepts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness/tool_process.h"
#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/support/glslang.h"

namespace yarbo::testing {
namespace {

struct Identifier
{
  const char* identifier;
  const char* name;
  const char* arguments; // without the repeat mask
};

// The arguments name variables that the test's own main() declares, `data` and `p`, so they must
// be spelled alike there. VlNoise is the one entry without the 3.5.
constexpr Identifier kIdentifiers[] = {
  {"net.yarbo.render.rendernoiseclass.zada", "ZadaNoise", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.wavyturbulence", "WavyTurbulenceNoise", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.vl", "VlNoise", "data, p"},
  {"net.yarbo.render.rendernoiseclass.stupl", "StuplNoise", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.sema", "SemaNoise", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.poxo", "PoxoNoise", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.pezo", "PezoNoise", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.ober", "OberNoise", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.nutous", "NutousNoise", "data, p, 3.5"},
};

struct Form
{
  const char* className;
  bool compat;
  std::uint32_t mode;
};
// The two entries differ in both class and data form, so each class is tried with one form, not
// with both.
constexpr Form kForms[] = {{"r18_compatibility", true, 3}, {"future_version", false, 2}};

TEST(NamedNoiseFirstCommandTest, PrintsACompleteCompilableShaderBody)
{
  // A missing validator fails the test at once; it is not skipped.
  ASSERT_FALSE(testbed::FindGlslangValidator().empty()) << "glslangValidator not found on PATH";
  for (const Identifier& id : kIdentifiers)
  {
    // The values 0 to 3 cover both flag bits alone and together.
    for (std::uint32_t flags = 0; flags < 4; ++flags)
    {
      for (const Form& f : kForms)
      {
        SCOPED_TRACE(::testing::Message() << id.identifier << ", flags " << flags << ", " << f.className);
        // The prelude takes the same data mode as the tool and the closure, since all three must
        // agree on the data form for the shader to compile.
        const auto prelude = testbed::NoisePrelude(
          {.width = kTextureWidth, .permutationTablePower = kTablePower, .noiseDataMode = f.mode});
        ASSERT_TRUE(prelude.ok()) << prelude.error;
        const std::string arguments = std::string(id.arguments) + ((flags & 2) ? ", 7" : "");
        const ToolProcessRun run =
          RunToolProcess(YARBO_TEST_TOOL, {"noise", id.identifier, "--flags", std::to_string(flags), "--class",
                                           f.className, "--data-mode", std::to_string(f.mode), "--args", arguments});
        ASSERT_EQ(run._status, 0) << run._err;
        // Bit 0 adds "A" and bit 1 adds "R" and the mask 7. Flags 3 for the first entry give
        // "float value = ZadaNoiseAR(data, p, 3.5, 7); \n".
        const std::string statement = "float value = " + std::string(id.name) + ((flags & 1) ? "A" : "") +
                                      ((flags & 2) ? "R" : "") + "(" + arguments + "); \n";
        const std::string closure = EmitClosure(f.compat, {{id.identifier, flags}}, f.mode);
        // This must be fatal: the shader below is built from `statement` and `closure`, and stands
        // for the printout only if they are equal.
        ASSERT_EQ(run._out, statement + "\n" + closure);
        // GLSL needs declarations before their use, so the prelude and the interface with `points`
        // and `results` precede the closure, and main() comes last.
        const std::string source = std::string(testbed::kGlsl430) + prelude.value +
                                   std::string(testbed::kComputeInterfaceGlsl) + closure +
                                   "layout(local_size_x = 1) in;\nvoid main()\n{\n\tvec4 p = points[0];\n"
                                   "\tNoiseData data = NoiseData(0);\n\t" +
                                   statement + "\tresults[0] = value;\n}\n";
        // An empty result means that the validator had nothing to report.
        EXPECT_EQ(testbed::ValidateGlsl(source), "");
      }
    }
  }
}

} // namespace
} // namespace yarbo::testing
