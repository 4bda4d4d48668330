// What SNoise3d, SNoise4d and SNoise4dR compute, run on the GL test bed: range, zeros on the
// lattice, the agreement of the two data forms, the period of the REPEAT variant, the w
// planes, and where the two classes differ.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/support/gl_test_macros.h"

namespace yarbo::testing {
namespace {

constexpr float kArtifactOffset = 0.5f; // the prelude's ARTIFACT_OFFSET

// The three functions, evaluated at p (SNoise3d at p.xyz) into values[0..2].
const std::vector<NoiseRequest> kLatticeRequests = {{"net.yarbo.kaleidon.noise.snoise3d", 0},
                                                    {"net.yarbo.kaleidon.noise.snoise4d", 0},
                                                    {"net.yarbo.kaleidon.noise.snoise4d", 2}};
constexpr const char* kLatticeBody = "\tvalues[0] = SNoise3d(data, p.xyz);\n"
                                     "\tvalues[1] = SNoise4d(data, p);\n"
                                     "\tvalues[2] = SNoise4dR(data, p, 7);\n";
constexpr const char* kLatticeNames[] = {"SNoise3d", "SNoise4d", "SNoise4dR(7)"};

struct Form
{
  bool compat;
  std::uint32_t mode;
};

constexpr Form kForms[] = {{true, 3}, {true, 2}, {false, 3}, {false, 2}, {false, 1}, {true, 0}};

std::string Describe(const Form& f)
{
  return std::string(f.compat ? "r18_compatibility" : "future_version") + ", mode " + std::to_string(f.mode);
}

std::vector<float> EvaluateOrFail(const NoiseShader& shader, const NoiseTexture& texture,
                                  const std::vector<float>& points)
{
  const auto run = Evaluate(shader, texture, points);
  EXPECT_TRUE(run.ok()) << run.error;
  return run.value;
}

NoiseTexture Texture(bool compat, std::uint32_t mode)
{
  auto texture = FillTestNoiseTexture(compat, mode);
  EXPECT_TRUE(texture.ok()) << texture.error;
  return texture.value;
}

// The three lattice functions of `body` in the form `f`, over a texture filled in that form.
std::vector<float> EvaluateLattice(const Form& f, const std::string& body, const std::vector<float>& points)
{
  auto values = EvaluateOrFail({.compatibilityMode = f.compat,
                                .noiseDataMode = f.mode,
                                .requests = kLatticeRequests,
                                .body = body,
                                .outputsPerPoint = 3},
                               Texture(f.compat, f.mode), points);
  EXPECT_EQ(values.size(), points.size() / 4 * 3);
  return values;
}

TEST(LatticeNoiseGlTest, EveryValueLiesInMinusOneToOneAndVaries)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = RandomPoints(4096, -40.0f, 40.0f);
  for (const Form& f : kForms)
  {
    SCOPED_TRACE(Describe(f));
    const auto values = EvaluateLattice(f, kLatticeBody, points);
    for (int function = 0; function < 3; ++function)
    {
      SCOPED_TRACE(kLatticeNames[function]);
      float largest = 0.0f;
      for (std::size_t i = function; i < values.size(); i += 3)
      {
        ASSERT_TRUE(values[i] >= -1.0f && values[i] <= 1.0f) << values[i] << " at point " << i / 3;
        largest = std::max(largest, std::abs(values[i]));
      }
      EXPECT_GT(largest, 0.3f) << "the noise hardly varies";
    }
  }
}

// Zero wherever the shifted position is a lattice point: the compatibility class shifts
// only x of SNoise3d, every SNoise4d shifts x, y and z.
TEST(LatticeNoiseGlTest, IsZeroOnTheShiftedLattice)
{
  YARBO_SKIP_WITHOUT_GL();
  for (const Form& f : kForms)
  {
    SCOPED_TRACE(Describe(f));
    std::vector<float> points;
    for (int i = -6; i <= 6; i += 3)
      for (int j = -7; j <= 7; j += 2)
        for (int k = -5; k <= 5; k += 5)
          points.insert(points.end(), {float(i), float(j), float(k), float(j + k)});
    const std::string shift3d = f.compat ? "vec3(ARTIFACT_OFFSET, 0.0, 0.0)" : "vec3(ARTIFACT_OFFSET)";
    const std::string body = "\tvalues[0] = SNoise3d(data, p.xyz - " + shift3d + ");\n" +
                             "\tvec4 q = p - vec4(vec3(ARTIFACT_OFFSET), 0.0);\n"
                             "\tvalues[1] = SNoise4d(data, q);\n"
                             "\tvalues[2] = SNoise4dR(data, q, 7);\n";
    const auto values = EvaluateLattice(f, body, points);
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(values[i], 0.0f, 1e-6f) << kLatticeNames[i % 3] << " at point " << i / 3;
  }
}

// The two data forms are two encodings of one function: each reads the texture filled in
// its own mode and both give the same values, SNoise4dR included. (The compatibility class
// fades its integer SNoise4d with the cubic, while every float SNoise4d fades with the
// quintic, so there only SNoise3d is one function in both forms.)
TEST(LatticeNoiseGlTest, TheIntegerAndTheFloatFormAgree)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = RandomPoints(4096, -40.0f, 40.0f, 7);
  constexpr std::pair<std::uint32_t, std::uint32_t> kModePairs[] = {{3, 2}, {1, 0}, {4, 5}};
  for (bool compat : {true, false})
  {
    for (const auto& [integerMode, floatMode] : kModePairs)
    {
      SCOPED_TRACE(::testing::Message() << (compat ? "r18_compatibility" : "future_version") << ", modes "
                                        << integerMode << " and " << floatMode);
      const auto integer = EvaluateLattice({compat, integerMode}, kLatticeBody, points);
      const auto floating = EvaluateLattice({compat, floatMode}, kLatticeBody, points);
      ASSERT_EQ(integer.size(), floating.size());
      for (std::size_t i = 0; i < integer.size(); ++i)
      {
        if (compat && i % 3 != 0)
          continue;
        ASSERT_NEAR(integer[i], floating[i], 2e-5f) << kLatticeNames[i % 3] << " at point " << i / 3;
      }
    }
  }
}

// SNoise4dR with repeat = 2^k - 1 repeats every 2^k units of w, equals SNoise4d inside the
// first period where neither plane wraps, and is continuous across the period boundary.
TEST(LatticeNoiseGlTest, SNoise4dRRepeatsWithPeriodTwoToTheKInW)
{
  YARBO_SKIP_WITHOUT_GL();
  for (const Form& f : kForms)
  {
    for (int k : {0, 2, 3, 5})
    {
      SCOPED_TRACE(::testing::Message() << Describe(f) << ", repeat " << (1 << k) - 1);
      const int period = 1 << k;
      // w on a grid of 1/64, so that w + period is exact.
      std::vector<float> points = RandomPoints(1024, -40.0f, 40.0f, 11 + k);
      for (std::size_t i = 3; i < points.size(); i += 4)
        points[i] = std::round(points[i] * 64.0f) / 64.0f;
      const std::string repeat = std::to_string(period - 1);
      const std::string body = "\tvec4 shifted = p + vec4(0.0, 0.0, 0.0, " + std::to_string(period) + ".0);\n" +
                               "\tvalues[0] = SNoise4dR(data, p, " + repeat + ");\n" +
                               "\tvalues[1] = SNoise4dR(data, shifted, " + repeat + ");\n" +
                               // inside the first period, lower plane w below period - 1
                               "\tvec4 inside = vec4(p.xyz, fract(p.w / " + std::to_string(period) + ".0) * " +
                               std::to_string(period - 1) + ".0);\n" + "\tvalues[2] = SNoise4dR(data, inside, " +
                               repeat + ");\n" + "\tvalues[3] = SNoise4d(data, inside);\n" +
                               // across the boundary at a multiple of the period
                               "\tfloat boundary = " + std::to_string(period) + ".0 * floor(p.w / " +
                               std::to_string(period) + ".0);\n" +
                               "\tvalues[4] = SNoise4dR(data, vec4(p.xyz, boundary - 1e-3), " + repeat + ");\n" +
                               "\tvalues[5] = SNoise4dR(data, vec4(p.xyz, boundary + 1e-3), " + repeat + ");\n";
      const auto values = EvaluateOrFail(
        {.compatibilityMode = f.compat,
         .noiseDataMode = f.mode,
         .requests = {{"net.yarbo.kaleidon.noise.snoise4d", 2}, {"net.yarbo.kaleidon.noise.snoise4d", 0}},
         .body = body,
         .outputsPerPoint = 6},
        Texture(f.compat, f.mode), points);
      ASSERT_EQ(values.size(), points.size() / 4 * 6);
      float seam = 0.0f;
      for (std::size_t i = 0; i < values.size(); i += 6)
      {
        ASSERT_NEAR(values[i], values[i + 1], 1e-6f) << "w and w + " << period << " at point " << i / 6;
        if (period > 1)
        {
          ASSERT_NEAR(values[i + 2], values[i + 3], 1e-6f) << "inside the first period at point " << i / 6;
        }
        seam = std::max(seam, std::abs(values[i + 4] - values[i + 5]));
      }
      EXPECT_LT(seam, 0.05f) << "a step across the period boundary";
    }
  }
}

// A texture whose permutation is all zero, so that every corner of a w plane reads one
// gradient: the lower plane's at index floor(w), the upper plane's one further. Gradient
// `poisoned` is infinite.
NoiseTexture PlaneTexture(std::uint32_t mode, int poisoned)
{
  (void)mode; // zero is 0 in both encodings
  NoiseTexture texture;
  texture.rows = 4;
  texture.words.assign(4u * kTextureWidth * 4, 0u);
  for (int k = 0; k < kTextureWidth; ++k)
  {
    for (int row = 1; row <= 3; ++row)
    {
      for (int c = 0; c < 4; ++c)
      {
        const float value = k == poisoned && row == 2 ? INFINITY : std::sin(float(k * 4 + c + row * 1000));
        texture.words[(static_cast<std::size_t>(row) * kTextureWidth + k) * 4 + c] =
          std::bit_cast<std::uint32_t>(value);
      }
    }
  }
  return texture;
}

// At a w fraction of 0 only the lower w plane is evaluated: an infinite gradient of the
// upper plane changes nothing there, while it shows at a w fraction of 0.5.
TEST(LatticeNoiseGlTest, AWFractionOfZeroEvaluatesTheLowerPlaneOnly)
{
  YARBO_SKIP_WITHOUT_GL();
  std::vector<float> points = RandomPoints(256, -20.0f, 20.0f, 5);
  for (std::size_t i = 3; i < points.size(); i += 4)
    points[i] = 4.0f;
  const std::string body = "\tvalues[0] = SNoise4d(data, p);\n"
                           "\tvalues[1] = SNoise4dR(data, p, 7);\n"
                           "\tvalues[2] = SNoise4d(data, p + vec4(0.0, 0.0, 0.0, 0.5));\n"
                           "\tvalues[3] = SNoise4dR(data, p + vec4(0.0, 0.0, 0.0, 0.5), 7);\n";
  for (const Form& f : kForms)
  {
    SCOPED_TRACE(Describe(f));
    const NoiseShader shader{
      .compatibilityMode = f.compat,
      .noiseDataMode = f.mode,
      .requests = {{"net.yarbo.kaleidon.noise.snoise4d", 0}, {"net.yarbo.kaleidon.noise.snoise4d", 2}},
      .body = body,
      .outputsPerPoint = 4};
    const auto clean = EvaluateOrFail(shader, PlaneTexture(f.mode, -1), points);
    const auto poisoned = EvaluateOrFail(shader, PlaneTexture(f.mode, 5), points);
    ASSERT_EQ(clean.size(), poisoned.size());
    int shown = 0;
    for (std::size_t i = 0; i < clean.size(); i += 4)
    {
      EXPECT_EQ(poisoned[i], clean[i]) << "SNoise4d at point " << i / 4;
      EXPECT_EQ(poisoned[i + 1], clean[i + 1]) << "SNoise4dR at point " << i / 4;
      shown += poisoned[i + 2] != clean[i + 2] || std::isnan(poisoned[i + 2]);
    }
    EXPECT_GT(shown, 0) << "the poisoned gradient never shows: the test does not see the upper plane";
  }
}

// Where the two class texts differ, over one texture: SNoise3d in the offset (x only, or x,
// y and z) and in the fade (equal where every fade weight is 0, 1/2 or 1); the integer
// SNoise4d in the fade only; the float SNoise4d not at all.
TEST(LatticeNoiseGlTest, TheClassesDifferOnlyInOffsetAndFade)
{
  YARBO_SKIP_WITHOUT_GL();
  // Half-lattice points of the shifted position, and generic points.
  std::vector<float> half;
  for (int i = -7; i <= 7; ++i)
    for (int j = -5; j <= 5; j += 2)
      for (int k = -3; k <= 3; k += 3)
        half.insert(half.end(), {0.5f * float(i) - kArtifactOffset, 0.5f * float(j) - kArtifactOffset,
                                 0.5f * float(k) - kArtifactOffset, 0.5f * float(i + j)});
  const std::vector<float> generic = RandomPoints(1024, -30.0f, 30.0f, 3);
  // SNoise3d of the compatibility class at p + (0, O, O) is the other class's at p, with
  // the other fade.
  const std::string body = "\tvalues[0] = SNoise3d(data, p.xyz + vec3(0.0, ARTIFACT_OFFSET, ARTIFACT_OFFSET));\n"
                           "\tvalues[1] = SNoise3d(data, p.xyz);\n"
                           "\tvalues[2] = SNoise4d(data, p);\n"
                           "\tvalues[3] = SNoise4dR(data, p, 3);\n";
  const std::vector<NoiseRequest> requests = {{"net.yarbo.kaleidon.noise.snoise3d", 0},
                                              {"net.yarbo.kaleidon.noise.snoise4d", 0},
                                              {"net.yarbo.kaleidon.noise.snoise4d", 2}};
  for (std::uint32_t mode : {3u, 2u})
  {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    const NoiseTexture texture = Texture(false, mode);
    const auto run = [&](bool compat, const std::vector<float>& points) {
      return EvaluateOrFail(
        {.compatibilityMode = compat, .noiseDataMode = mode, .requests = requests, .body = body, .outputsPerPoint = 4},
        texture, points);
    };
    const auto compatHalf = run(true, half);
    const auto futureHalf = run(false, half);
    const auto compatGeneric = run(true, generic);
    const auto futureGeneric = run(false, generic);
    ASSERT_EQ(compatHalf.size(), futureHalf.size());
    ASSERT_EQ(compatGeneric.size(), futureGeneric.size());
    for (std::size_t i = 0; i < compatHalf.size(); i += 4)
    {
      EXPECT_NEAR(compatHalf[i], futureHalf[i + 1], 1e-6f) << "SNoise3d at half-lattice point " << i / 4;
      EXPECT_NEAR(compatHalf[i + 2], futureHalf[i + 2], 1e-6f) << "SNoise4d at half-lattice point " << i / 4;
    }
    // At half-lattice points the fades agree, so there the offsets alone make SNoise3d differ.
    float offset3d = 0.0f;
    for (std::size_t i = 0; i < compatHalf.size(); i += 4)
      offset3d = std::max(offset3d, std::abs(compatHalf[i + 1] - futureHalf[i + 1]));
    float fade3d = 0.0f;
    float fade4d = 0.0f;
    for (std::size_t i = 0; i < compatGeneric.size(); i += 4)
    {
      fade3d = std::max(fade3d, std::abs(compatGeneric[i] - futureGeneric[i + 1]));
      fade4d = std::max(fade4d, std::abs(compatGeneric[i + 2] - futureGeneric[i + 2]));
      if (mode == 2)
      {
        EXPECT_EQ(compatGeneric[i + 2], futureGeneric[i + 2]) << "float SNoise4d at point " << i / 4;
        EXPECT_EQ(compatGeneric[i + 3], futureGeneric[i + 3]) << "float SNoise4dR at point " << i / 4;
      }
    }
    EXPECT_GT(fade3d, 1e-2f) << "SNoise3d: the fades do not differ";
    EXPECT_GT(offset3d, 1e-2f) << "SNoise3d: the offsets do not differ";
    if (mode == 3)
    {
      EXPECT_GT(fade4d, 1e-2f) << "integer SNoise4d: the fades do not differ";
    }
  }
}

} // namespace
} // namespace yarbo::testing
