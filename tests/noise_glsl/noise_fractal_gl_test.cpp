// Turbulence, fBm and ridged multifractal on the GL test bed: each equals its octave sum,
// computed in the same shader from the lattice noise, for whole, partial, zero and negative
// octave counts, with the MAXFBMOCTAVES bound on fBm only and the w doubling of Fbm4dR. And
// the fixed texts GaseousNoise and ElectricNoise against their steps computed on the CPU.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/support/gl_test_macros.h"

namespace yarbo::testing {
namespace {

// Builds GLSL bodies as strings, runs them over random points through Evaluate and checks the
// floats that come back. The results form one flat array in which a point owns outputsPerPoint
// slots, so the index written into the shader text and the index used on reading must follow the
// same formula. Function and octave sum are computed side by side in one shader, which lets their
// tolerance be tight; the two fixed texts are compared with double precision CPU code under a
// looser one. The bound of 4 lies below the counts 6.0 and 7.75, so a bound that is missing, or
// applied to the wrong function, shows up as a difference.
constexpr float kMaxFbmOctaves = 4.0f;

// The octave sums, written from their definitions: octave k (from 0) samples at the k-th
// frequency step of p and counts with min(1, octaves - k).
constexpr const char* kReferences = R"(
float RefNoise(NoiseData data, vec4 p, int dims, bool repeat)
{
	if (dims == 3)
		return SNoise3d(data, p.xyz);
	return repeat ? SNoise4dR(data, p, 7) : SNoise4d(data, p);
}

float RefTurbulence(NoiseData data, vec4 p, float octaves, int dims, bool absolute, bool repeat)
{
	float sum = 0.0;
	float amplitude = 1.0;
	for (int k = 0; float(k) < octaves; ++k)
	{
		float n = RefNoise(data, p, dims, repeat);
		sum += (absolute ? abs(n) : n) * amplitude * min(1.0, octaves - float(k));
		amplitude *= 0.5;
		p *= 2.0;
	}
	return sum;
}

float RefFbm(NoiseData data, FbmData fbm, vec4 p, float octaves, int dims, bool repeat)
{
	float lacunarity = GetFbm(data, fbm, 0);
	float n = min(octaves, MAXFBMOCTAVES);
	float sum = 0.0;
	for (int k = 0; float(k) < n; ++k)
	{
		sum += RefNoise(data, p, dims, repeat) * GetFbm(data, fbm, k + 1) * min(1.0, n - float(k));
		p.xyz *= lacunarity;
		p.w *= repeat ? 2.0 : lacunarity;
	}
	return sum;
}

float RefRidged(NoiseData data, FbmData fbm, vec4 p, float octaves, float offset, float threshold, int dims,
                bool repeat)
{
	float lacunarity = GetFbm(data, fbm, 0);
	float weight = 1.0;
	float sum = 0.0;
	for (int k = 0; float(k) < octaves; ++k)
	{
		float signal = offset - abs(RefNoise(data, p, dims, repeat));
		signal = signal * signal * min(1.0, octaves - float(k)) * weight;
		weight = clamp(signal * threshold, 0.0, 1.0);
		sum += signal * GetFbm(data, fbm, k + 1);
		p *= lacunarity;
	}
	return sum;
}
)";

// One row of the comparison. Both strings are pasted into the shader as the right side of an
// assignment, so they must be float expressions without a semicolon and may use only names in
// scope there: data, fbm, p and the loop's octaves.
struct Sum
{
  // Used only in the failure trace; the shader never sees it.
  const char* name;
  const char* call;      // the emitted function at p with `octaves`
  const char* reference; // its octave sum
};

// Constants must agree within a row: offset 0.9 and threshold 1.7 stand in both strings, while the
// repeat of 7 is written in the call and hard-coded in RefNoise. The references take the whole
// vec4 even for 3D functions and choose the noise by the dims argument. A new row also needs its
// function in kRequests.
constexpr Sum kSums[] = {
  {"Turbulence4d", "Turbulence4d(data, p, octaves)", "RefTurbulence(data, p, octaves, 4, false, false)"},
  {"Turbulence4dA", "Turbulence4dA(data, p, octaves)", "RefTurbulence(data, p, octaves, 4, true, false)"},
  {"Turbulence4dR", "Turbulence4dR(data, p, octaves, 7)", "RefTurbulence(data, p, octaves, 4, false, true)"},
  {"Turbulence4dAR", "Turbulence4dAR(data, p, octaves, 7)", "RefTurbulence(data, p, octaves, 4, true, true)"},
  {"Turbulence3d", "Turbulence3d(data, p.xyz, octaves)", "RefTurbulence(data, p, octaves, 3, false, false)"},
  {"Turbulence3dA", "Turbulence3dA(data, p.xyz, octaves)", "RefTurbulence(data, p, octaves, 3, true, false)"},
  {"Fbm4d", "Fbm4d(data, fbm, p, octaves)", "RefFbm(data, fbm, p, octaves, 4, false)"},
  {"Fbm4dR", "Fbm4dR(data, fbm, p, octaves, 7)", "RefFbm(data, fbm, p, octaves, 4, true)"},
  {"Fbm3d", "Fbm3d(data, fbm, p.xyz, octaves)", "RefFbm(data, fbm, p, octaves, 3, false)"},
  {"RidgedMultifractal4d", "RidgedMultifractal4d(data, fbm, p, octaves, 0.9, 1.7)",
   "RefRidged(data, fbm, p, octaves, 0.9, 1.7, 4, false)"},
  {"RidgedMultifractal4dR", "RidgedMultifractal4dR(data, fbm, p, octaves, 0.9, 1.7, 7)",
   "RefRidged(data, fbm, p, octaves, 0.9, 1.7, 4, true)"},
  {"RidgedMultifractal3d", "RidgedMultifractal3d(data, fbm, p.xyz, octaves, 0.9, 1.7)",
   "RefRidged(data, fbm, p, octaves, 0.9, 1.7, 3, false)"},
};
// 12 rows; it sets the stride between octave cases both in the generated GLSL and on reading.
constexpr int kSumCount = static_cast<int>(std::size(kSums));

// Whole, partial, zero and negative counts, and counts above MAXFBMOCTAVES.
constexpr float kOctaves[] = {0.0f, -1.5f, 1.0f, 2.5f, 3.0f, 0.25f, 6.0f, 7.75f};
// With 2.5 octaves the references weigh three octaves by 1, 1 and 0.5; with 0.25 a single octave
// counts a quarter. At 6.0 and 7.75 the fBm reference stops after 4 full octaves, so both give the
// same sum, while turbulence runs 6 and 8 octaves, the last of the 8 at 0.75. The ridged reference
// then reads GetFbm up to index 8, since index 0 holds the lacunarity.
constexpr int kOctaveCount = static_cast<int>(std::size(kOctaves));

// The number is the flag value: 1 takes absolute values, 2 adds the repeat argument, 3 does both.
// SNoise3d, SNoise4d, SNoise4dR and GetFbm, which the references call, are not requested by name;
// they reach the shader as callees of the functions listed here.
const std::vector<NoiseRequest> kRequests = {{"net.yarbo.kaleidon.noise.turbulence4d", 0},
                                             {"net.yarbo.kaleidon.noise.turbulence4d", 1},
                                             {"net.yarbo.kaleidon.noise.turbulence4d", 2},
                                             {"net.yarbo.kaleidon.noise.turbulence4d", 3},
                                             {"net.yarbo.kaleidon.noise.turbulence3d", 0},
                                             {"net.yarbo.kaleidon.noise.turbulence3d", 1},
                                             {"net.yarbo.kaleidon.noise.fbm4d", 0},
                                             {"net.yarbo.kaleidon.noise.fbm4d", 2},
                                             {"net.yarbo.kaleidon.noise.fbm3d", 0},
                                             {"net.yarbo.kaleidon.noise.ridgedmultifractal4d", 0},
                                             {"net.yarbo.kaleidon.noise.ridgedmultifractal4d", 2},
                                             {"net.yarbo.kaleidon.noise.ridgedmultifractal3d", 0}};

// values[2 * (octave case * kSumCount + sum)] the function, + 1 its reference.
std::string SumsBody()
{
  // The declared size and the number of constructor arguments both come from kOctaves; GLSL
  // rejects the shader if they differ.
  std::string body = "\tfloat octaveCases[" + std::to_string(kOctaveCount) + "] = float[](";
  for (int i = 0; i < kOctaveCount; ++i)
    body += (i ? ", " : "") + testbed::GlslFloat(kOctaves[i]);
  // The octave count is a loop variable in the shader, so each call is written once instead of
  // once per count, and the functions receive a value read from an array rather than a literal.
  body +=
    ");\n\tfor (int c = 0; c < " + std::to_string(kOctaveCount) + "; ++c)\n\t{\n\t\tfloat octaves = octaveCases[c];\n";
  // The functions differ in their text, so this loop is unrolled here, whereas c stays a GLSL
  // variable.
  for (int s = 0; s < kSumCount; ++s)
  {
    // For s = 7 (Fbm4dR) this gives "2 * (c * 12 + 7)". In octave case c = 3 that is slot 86 for
    // the function and 87 for its reference.
    const std::string at = "2 * (c * " + std::to_string(kSumCount) + " + " + std::to_string(s) + ")";
    body += "\t\tvalues[" + at + "] = " + kSums[s].call + ";\n";
    body += "\t\tvalues[" + at + " + 1] = " + kSums[s].reference + ";\n";
  }
  return body + "\t}\n";
}

TEST(FractalNoiseGlTest, EachFunctionIsItsOctaveSum)
{
  YARBO_SKIP_WITHOUT_GL();
  // Drawn once, outside the loops, so all four combinations of class and data form see the same
  // points.
  const std::vector<float> points = RandomPoints(128, -10.0f, 10.0f, 21);
  // 2 * 8 * 12 = 192 slots per point, which must cover the highest index SumsBody writes, 2 * (7 *
  // 12 + 11) + 1 = 191.
  const int perPoint = 2 * kOctaveCount * kSumCount;
  for (bool compat : {true, false})
  {
    for (std::uint32_t mode : {3u, 2u})
    {
      SCOPED_TRACE(::testing::Message() << (compat ? "r18_compatibility" : "future_version") << ", mode " << mode);
      // Refilled for each combination, because the texture is made for one class and one data form
      // and has to match the shader that reads it.
      const auto texture = FillTestNoiseTexture(compat, mode);
      ASSERT_TRUE(texture.ok()) << texture.error;
      const auto run = Evaluate({.compatibilityMode = compat,
                                 .noiseDataMode = mode,
                                 .requests = kRequests,
                                 .body = SumsBody(),
                                 .helpers = kReferences,
                                 .outputsPerPoint = perPoint,
                                 .maxFbmOctaves = kMaxFbmOctaves},
                                texture.value, points);
      ASSERT_TRUE(run.ok()) << run.error;
      const std::vector<float>& v = run.value;
      // Guards the indexing below: a shorter result would be read past its end. Four floats make
      // one point.
      ASSERT_EQ(v.size(), points.size() / 4 * perPoint);
      for (std::size_t point = 0; point < points.size() / 4; ++point)
      {
        for (int c = 0; c < kOctaveCount; ++c)
        {
          for (int s = 0; s < kSumCount; ++s)
          {
            // The same formula as in SumsBody, shifted by the point's block: point 1, c = 3, s = 7
            // gives 192 + 86 = 278.
            const std::size_t at = point * perPoint + 2 * (c * kSumCount + s);
            const float value = v[at];
            const float reference = v[at + 1];
            SCOPED_TRACE(::testing::Message() << kSums[s].name << ", octaves " << kOctaves[c] << ", point " << point);
            ASSERT_TRUE(std::isfinite(value));
            // The relative part allows for sums rounded in a different order, the absolute part
            // keeps some room when the reference is near zero. A reference of 1.5 allows 2.5e-5.
            ASSERT_NEAR(value, reference, 1e-5f + 1e-5f * std::abs(reference));
            // For 0.0 and -1.5 no octave runs, so the result must be exactly zero; the tolerance
            // above would still let 1e-5 pass.
            if (kOctaves[c] <= 0.0f)
            {
              ASSERT_EQ(value, 0.0f);
            }
          }
        }
      }
    }
  }
}

// fBm runs at most MAXFBMOCTAVES octaves; the ridged sums run all that are asked for.
TEST(FractalNoiseGlTest, OnlyFbmIsBoundedByMaxFbmOctaves)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = RandomPoints(256, -10.0f, 10.0f, 22);
  const auto texture = FillTestNoiseTexture(false, 3);
  ASSERT_TRUE(texture.ok()) << texture.error;
  // Each slot holds a difference taken in the shader between a count above the bound and the bound
  // itself, 4.0 here. A bounded function does the same work in both calls; an unbounded one adds
  // the octaves from the fifth on.
  const std::string body = "\tvalues[0] = Fbm4d(data, fbm, p, 7.5) - Fbm4d(data, fbm, p, MAXFBMOCTAVES);\n"
                           "\tvalues[1] = Fbm4dR(data, fbm, p, 9.0, 7) - Fbm4dR(data, fbm, p, MAXFBMOCTAVES, 7);\n"
                           "\tvalues[2] = Fbm3d(data, fbm, p.xyz, 5.0) - Fbm3d(data, fbm, p.xyz, MAXFBMOCTAVES);\n"
                           "\tvalues[3] = RidgedMultifractal4d(data, fbm, p, 7.0, 0.9, 1.7) - "
                           "RidgedMultifractal4d(data, fbm, p, MAXFBMOCTAVES, 0.9, 1.7);\n"
                           "\tvalues[4] = RidgedMultifractal3d(data, fbm, p.xyz, 7.0, 0.9, 1.7) - "
                           "RidgedMultifractal3d(data, fbm, p.xyz, MAXFBMOCTAVES, 0.9, 1.7);\n";
  const auto run = Evaluate(
    {.noiseDataMode = 3, .requests = kRequests, .body = body, .outputsPerPoint = 5, .maxFbmOctaves = kMaxFbmOctaves},
    texture.value, points);
  ASSERT_TRUE(run.ok()) << run.error;
  float ridged4d = 0.0f;
  float ridged3d = 0.0f;
  // The step of 5 is outputsPerPoint and must change with it.
  for (std::size_t i = 0; i < run.value.size(); i += 5)
  {
    EXPECT_EQ(run.value[i], 0.0f) << "Fbm4d at point " << i / 5;
    EXPECT_EQ(run.value[i + 1], 0.0f) << "Fbm4dR at point " << i / 5;
    EXPECT_EQ(run.value[i + 2], 0.0f) << "Fbm3d at point " << i / 5;
    // Only the largest difference counts. In a ridged sum the weight of an octave comes from the
    // signal before it, so once a signal reaches zero all later octaves add nothing, and a single
    // point may show no difference although the loop ran on.
    ridged4d = std::max(ridged4d, std::abs(run.value[i + 3]));
    ridged3d = std::max(ridged3d, std::abs(run.value[i + 4]));
  }
  EXPECT_GT(ridged4d, 1e-4f) << "RidgedMultifractal4d stopped at MAXFBMOCTAVES";
  EXPECT_GT(ridged3d, 1e-4f) << "RidgedMultifractal3d stopped at MAXFBMOCTAVES";
}

// GaseousNoise and ElectricNoise, step by step in double precision.
double Gaseous(double x, double y, double z, double w, double octaves)
{
  // fx gathers the weighted terms, fy is the current amplitude and fz the sum of the amplitudes
  // used.
  double fx = 0.0, fy = 1.0, fz = 0.0;
  // Taken from w as passed in, so it must come before the next line adds the length of the
  // position to w.
  const double tx = w * 0.1, tz = -tx;
  w += std::sqrt(x * x + y * y + z * z);
  const double pi05 = 1.57079632679490;
  for (; octaves > 0.0; octaves -= 1.0)
  {
    // Only the last pass can have less than one octave left, so the scaling of fy never carries
    // into another full octave. For 2.5 octaves fy is 1, 0.5 and 0.25 * 0.5 = 0.125, and fz ends
    // at 1.625.
    fy *= std::min(octaves, 1.0);
    fz += fy;
    double scx = std::cos(x + tx) * pi05, scy = std::cos(z + tx) * pi05;
    double scz = std::sin(y + tx) * pi05, scw = std::sin(z + tx) * pi05;
    scx = std::cos(w + scx + scy);
    scz = std::sin(w + scz + scw);
    scy = scx * pi05;
    scw = scz * pi05;
    // scx and scz are a cosine and a sine, so the absolute value is at most 2 and the term at most
    // 2 * fy.
    fx += std::abs(std::sin(y + tx + scy) * scx + std::cos(x + tz + scw) * scz) * fy;
    // Only the position doubles from octave to octave; w, tx and tz stay as they are.
    x += x, y += y, z += z;
    fy *= 0.5;
  }
  // Dividing by twice the amplitude sum brings the result into 0 to 1. Without octaves fz is 0,
  // and the test avoids 0 / 0 and returns 0.
  return fz > 0.0 ? fx / (fz + fz) : fx;
}

double Electric(double x, double y, double z, double w, double octaves)
{
  double fx = 0.0, fy = 1.0, fz = 0.0;
  // All four offsets need the original w, which the next line replaces by the length of the
  // position. Gaseous adds the length instead.
  const double t[4] = {w * 0.1, w, -w * 0.1, -w};
  w = std::sqrt(x * x + y * y + z * z);
  const double pi = 3.14159265358979;
  for (; octaves > 0.0; octaves -= 1.0)
  {
    fy *= std::min(octaves, 1.0);
    fz += fy;
    // s = sin(p.xwyz + t.xwzz), c = cos(p.xzyw + t.xxzw)
    const double s[4] = {std::sin(x + t[0]), std::sin(w + t[3]), std::sin(y + t[2]), std::sin(z + t[2])};
    const double c[4] = {std::cos(x + t[0]), std::cos(z + t[0]), std::cos(y + t[2]), std::cos(w + t[3])};
    fx += fy * std::abs(std::sin(y + s[0] + s[1] * c[0] * c[1] * pi + t[0]) +
                        std::cos(x + c[2] + c[3] * s[2] * s[3] * pi - t[0]));
    // Here w doubles too, so it remains the length of the doubled position.
    x += x, y += y, z += z, w += w;
    fy *= 0.5;
  }
  return fz > 0.0 ? fx / (fz + fz) : fx;
}

TEST(FractalNoiseGlTest, GaseousAndElectricFollowTheirSteps)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = RandomPoints(256, -3.0f, 3.0f, 23);
  constexpr float kCases[] = {0.0f, -2.0f, 1.0f, 2.5f, 4.0f};
  std::string body;
  for (std::size_t c = 0; c < std::size(kCases); ++c)
  {
    // The counts are pasted as literals: case c = 3 puts GaseousNoise with 2.5 octaves into slot 6
    // and ElectricNoise into slot 7.
    body += "\tvalues[" + std::to_string(2 * c) + "] = GaseousNoise(data, p, " + testbed::GlslFloat(kCases[c]) + ");\n";
    body +=
      "\tvalues[" + std::to_string(2 * c + 1) + "] = ElectricNoise(data, p, " + testbed::GlslFloat(kCases[c]) + ");\n";
  }
  const int perPoint = 2 * static_cast<int>(std::size(kCases));
  const auto texture = FillTestNoiseTexture(false, 3);
  ASSERT_TRUE(texture.ok()) << texture.error;
  const auto run = Evaluate(
    {.requests = {{"net.yarbo.render.rendernoiseclass.gaseous", 0}, {"net.yarbo.render.rendernoiseclass.electric", 0}},
     .body = body,
     .outputsPerPoint = perPoint},
    texture.value, points);
  ASSERT_TRUE(run.ok()) << run.error;
  for (std::size_t point = 0; point < points.size() / 4; ++point)
  {
    const float* p = &points[4 * point];
    for (std::size_t c = 0; c < std::size(kCases); ++c)
    {
      SCOPED_TRACE(::testing::Message() << "octaves " << kCases[c] << ", point " << point);
      const float gaseous = run.value[point * perPoint + 2 * c];
      const float electric = run.value[point * perPoint + 2 * c + 1];
      // The shader works in single precision with approximate sines and cosines, and their errors
      // feed into further sines, hence the wider tolerance than for the octave sums.
      EXPECT_NEAR(gaseous, Gaseous(p[0], p[1], p[2], p[3], kCases[c]), 2e-3);
      EXPECT_NEAR(electric, Electric(p[0], p[1], p[2], p[3], kCases[c]), 2e-3);
      // Checks the normalisation by itself; a NaN fails it as well, because both comparisons are
      // then false.
      EXPECT_TRUE(gaseous >= 0.0f && gaseous <= 1.0f) << gaseous;
      EXPECT_TRUE(electric >= 0.0f && electric <= 1.0f) << electric;
    }
  }
}

} // namespace
} // namespace yarbo::testing
