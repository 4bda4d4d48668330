// The lattice noises are continuous across every face of their cells. Each corner of a cell
// contributes through its own offset vector and gradient, so a corner line that reads the
// wrong offset or gradient gives the two cells that share a face different values on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/support/gl_test_macros.h"

namespace yarbo::testing {
namespace {

struct Function
{
  const char* name;
  NoiseRequest request;
  const char* call; // of `q`, a vec4
  int dimensions;
};

const Function kFunctions[] = {
  {"SNoise3d", {"net.yarbo.kaleidon.noise.snoise3d", 0}, "SNoise3d(data, q.xyz)", 3},
  {"SNoise4d", {"net.yarbo.kaleidon.noise.snoise4d", 0}, "SNoise4d(data, q)", 4},
  {"SNoise4dR", {"net.yarbo.kaleidon.noise.snoise4d", 2}, "SNoise4dR(data, q, 7)", 4},
};

struct Form
{
  bool compat;
  std::uint32_t mode;
};

constexpr Form kForms[] = {{true, 3}, {true, 2}, {false, 3}, {false, 2}};

// Where the cells of `function` have their faces in each coordinate: the position is shifted
// by ARTIFACT_OFFSET in x alone for SNoise3d of the compatibility class, in x, y and z for
// every other 3- and 4-dimensional lattice.
std::string FaceShift(const Function& function, bool compat)
{
  if (function.dimensions == 3 && compat)
    return "vec4(ARTIFACT_OFFSET, 0.0, 0.0, 0.0)";
  return "vec4(vec3(ARTIFACT_OFFSET), 0.0)";
}

// For every dimension d: the value just below and just above the face nearest to p in d, and
// a control step of the same length inside the upper cell.
std::string Body(const Function& function, bool compat)
{
  std::string body = "\tvec4 shift = " + FaceShift(function, compat) + ";\n";
  for (int d = 0; d < function.dimensions; ++d)
  {
    const std::string D = std::to_string(d);
    body += "\t{\n\t\tvec4 q = p;\n\t\tfloat face = round(p[" + D + "] + shift[" + D + "]) - shift[" + D + "];\n";
    const char* offsets[] = {"-1e-3", "1e-3", "3e-3"};
    for (int k = 0; k < 3; ++k)
      body += "\t\tq[" + D + "] = face + " + offsets[k] + ";\n\t\tvalues[" + std::to_string(3 * d + k) +
              "] = " + function.call + ";\n";
    body += "\t}\n";
  }
  return body;
}

TEST(LatticeContinuityGlTest, EveryCellFaceJoinsItsTwoCells)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = RandomPoints(4096, -12.0f, 12.0f, 23);
  for (const Form& f : kForms)
  {
    const auto texture = FillTestNoiseTexture(f.compat, f.mode);
    ASSERT_TRUE(texture.ok()) << texture.error;
    for (const Function& function : kFunctions)
    {
      SCOPED_TRACE(::testing::Message() << function.name << ", " << (f.compat ? "r18_compatibility" : "future_version")
                                        << ", mode " << f.mode);
      const int outputs = 3 * function.dimensions;
      const auto run = Evaluate({.compatibilityMode = f.compat,
                                 .noiseDataMode = f.mode,
                                 .requests = {function.request},
                                 .body = Body(function, f.compat),
                                 .outputsPerPoint = outputs},
                                texture.value, points);
      ASSERT_TRUE(run.ok()) << run.error;
      ASSERT_EQ(run.value.size(), points.size() / 4 * outputs);
      for (std::size_t i = 0; i < run.value.size(); i += 3)
      {
        const float below = run.value[i], above = run.value[i + 1], further = run.value[i + 2];
        // Across the face the value moves no more than over the same step inside one cell,
        // give or take the change of slope and the rounding of the positions.
        ASSERT_LE(std::abs(above - below), 2.0f * std::abs(further - above) + 2e-3f)
          << "dimension " << (i / 3) % function.dimensions << " at point " << i / outputs << ": " << below
          << " below the face, " << above << " above";
      }
    }
  }
}

} // namespace
} // namespace yarbo::testing
