// Named noises of the second group on the GL test bed: Naki, Mod, Luka, Hama, Fire, Fbm,
// DisplacedTurbulence, Dents and Cranal follow their steps (references below, written from
// the steps over the lattice and fractal functions), stay finite where a division has no
// value, keep their ranges, fold in their A variants and repeat in w in their R variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/noise_glsl/noise_named_gl_checks.h"
#include "tests/support/gl_test_macros.h"

namespace yarbo::testing {
namespace {

// T is the absolute turbulence in the variant the reference stands for.
constexpr const char* kReferences = R"(
float T(NoiseData data, vec4 p, float octaves, bool r)
{
	return r ? Turbulence4dAR(data, p, octaves, 7) : Turbulence4dA(data, p, octaves);
}

float RefNaki(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float t = T(data, p, o, r) * 0.5;
	float n = N(data, p + vec4(t, t, t, 0.0), r) * 0.5 + 0.5;
	return Fold(((n + smoothstep(0.4, 0.6, t * 0.25 + 0.5)) * 0.5 - 0.4) / 0.6, a);
}

float RefMod(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	return N(data, vec4(floor(p.xyz), p.w), r) * 0.5 + 0.5;
}

float RefLuka(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float x = T(data, p, o, r);
	float s = N(data, p, r) * 0.5;
	float y = (T(data, p + vec4(s, -s, s, 0.0), o, r) + 2.0) / 4.0;
	// where x is 0, the quotient at a divisor near 0 stands for its limit as the clamp below sees it
	float d = x > 0.0 ? x : 1e-30;
	y = (y - 0.5 + d) / (d + d);
	return Fold(clamp((y - 0.5) / 0.3, 0.0, 1.0), a);
}

float RefHama(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float m = 0.0;
	for (int k = 0; float(k) < o; ++k)
	{
		float s = 10.0 * float(k + 1);
		m = max(m, smoothstep(0.65, 1.0, 1.0 - abs(N(data, p + vec4(s, s, s, 0.0), r))) * min(1.0, o - float(k)));
	}
	return Fold(1.0 - m, a);
}

float RefFire(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float sum = 0.0;
	float amplitude = 1.0;
	for (int k = 0; float(k) < o; ++k)
	{
		sum += N(data, p, r) * amplitude * min(1.0, o - float(k));
		amplitude *= 0.5;
		p.xyz *= 2.0;
	}
	return sum;
}

float RefFbm(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float sum = r ? Fbm4dR(data, fbm, p, o, 7) : Fbm4d(data, fbm, p, o);
	return Fold(smoothstep(-1.75, 1.75, sum), a);
}

float RefDisplacedTurbulence(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float sum = 0.0;
	for (int k = 0; float(k) < o; ++k)
	{
		float d = N(data, p, r) + N(data, 2.0 * p, r) * 0.5;
		sum += (N(data, p + vec4(-d, d, d, 0.0), r) * 0.5 + 0.5) * min(1.0, o - float(k));
		p.xyz += c ? vec3(5.0, 0.0, 0.0) : vec3(5.0);
	}
	return Fold(o >= 1.0 ? sum / o : sum - o * 0.5 + 0.5, a);
}

float RefDents(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float deepest = 0.0;
	float s = c ? 2.0 : 1.0;
	for (int k = 0; float(k) < o; ++k)
	{
		deepest = max(deepest, min(abs(N(data, p + vec4(s, s, s, 0.0), r)) / 0.65, 1.0) * min(1.0, o - float(k)));
		s += 1.0;
	}
	return Fold(clamp((deepest - 0.25) / 0.75, 0.0, 1.0) * deepest, a);
}

float RefCranal(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float e = c ? 0.3219281 : 0.333333333;
	float sum = 0.0;
	for (int k = 0; float(k) < o; ++k)
	{
		sum += pow(abs(N(data, p, r)), e) * min(1.0, o - float(k));
		p.xyz += c ? vec3(3.0, 0.0, 0.0) : vec3(3.0);
	}
	// no octaves: nothing to average
	return Fold(o != 0.0 ? sum / o : sum, a);
}
)";

// What the references call.
constexpr std::pair<std::string_view, std::uint32_t> kReferenceRequests[] = {
  {"net.yarbo.kaleidon.noise.turbulence4d", 1},
  {"net.yarbo.kaleidon.noise.turbulence4d", 3},
  {"net.yarbo.kaleidon.noise.fbm4d", 0},
  {"net.yarbo.kaleidon.noise.fbm4d", 2},
};

constexpr std::uint32_t kAR = 3;
constexpr std::uint32_t kR = 2;

const NamedNoiseCase kCases[] = {
  {"net.yarbo.render.rendernoiseclass.naki",
   "NakiNoise",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefNaki",
   {-0.25f, 1.0f},
   {0.0f, 1.5f}},
  {"net.yarbo.render.rendernoiseclass.mod",
   "ModNoise",
   NamedNoiseParameters::kPosition,
   kR,
   "RefMod",
   {0.0f, 1.0f},
   {},
   false},
  {"net.yarbo.render.rendernoiseclass.luka",
   "LukaNoise",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefLuka",
   {0.0f, 1.0f},
   {0.0f, 1.0f},
   true,
   true,
   "\tf.y = clamp((f.y - .5) / .3, 0.0, 1.0);\n"},
  {"net.yarbo.render.rendernoiseclass.hama",
   "HamaNoise",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefHama",
   {0.0f, 1.0f},
   {0.0f, 1.0f}},
  {"net.yarbo.kaleidon.noise.fire", "Fire", NamedNoiseParameters::kOctaves, kR, "RefFire", {-2.0f, 2.0f}, {}, false},
  // Fbm scales w by the table's factor, FbmR doubles it: the two differ wherever w is not 0.
  {"net.yarbo.render.rendernoiseclass.fbm",
   "Fbm",
   NamedNoiseParameters::kFbmDataOctaves,
   kAR,
   "RefFbm",
   {0.0f, 1.0f},
   {0.0f, 1.0f},
   true,
   false},
  {"net.yarbo.render.rendernoiseclass.displacedturbulence",
   "DisplacedTurbulence",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefDisplacedTurbulence",
   {0.0f, 1.0f},
   {0.0f, 1.0f}},
  {"net.yarbo.render.rendernoiseclass.dents",
   "DentsNoise",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefDents",
   {0.0f, 1.0f},
   {0.0f, 1.0f}},
  // The quotient is the value itself: no line follows the guarded division but the fold.
  {"net.yarbo.render.rendernoiseclass.cranal",
   "CranalNoise",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefCranal",
   {0.0f, 1.0f},
   {0.0f, 1.0f}},
};

TEST(NamedNoiseSecondGlTest, EveryVariantFollowsItsStepsIsFiniteAndKeepsItsRange)
{
  YARBO_SKIP_WITHOUT_GL();
  CheckNamedNoiseValues(kCases, kReferences, kReferenceRequests);
}

TEST(NamedNoiseSecondGlTest, EveryRVariantRepeatsInWAndMatchesThePlainOneInItsFirstPeriod)
{
  YARBO_SKIP_WITHOUT_GL();
  CheckNamedNoiseRepeat(kCases);
}

// Where the first turbulence is 0 (no octaves, or lattice points at up to one octave) LukaNoise
// takes the limit of its blend and CranalNoise has nothing to average. There Luka's f.y is
// exactly 0.5, so its guarded quotient is the quotient's limit 0.5, which the clamp takes to 0.
TEST(NamedNoiseSecondGlTest, LukaAndCranalHaveTheirLimitsWhereTheirDivisorsAreZero)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = {0.3f, -1.7f, 2.2f, 5.5f, -0.5f, 1.5f, 2.5f, 0.0f, 4.5f, -3.5f, 0.5f, -2.0f};
  const std::string body = "\tvalues[0] = LukaNoise(data, p, 0.0);\n"
                           "\tvalues[1] = LukaNoiseA(data, p, 0.0);\n"
                           "\tvalues[2] = CranalNoise(data, p, 0.0);\n"
                           "\tvalues[3] = CranalNoiseAR(data, p, 0.0, 7);\n"
                           "\tvalues[4] = LukaNoiseProbe(data, p, 0.0);\n"
                           // Luka's divisor and its f.y before the guarded division
                           "\tvalues[5] = Turbulence4dA(data, p, 0.0);\n"
                           "\tfloat s = SNoise4d(data, p) * 0.5;\n"
                           "\tvalues[6] = (Turbulence4dA(data, p + vec4(s, -s, s, 0.0), 0.0) + 2.0) / 4.0;\n";
  const NamedNoiseCase& luka = kCases[2];
  ASSERT_EQ(luka.name, "LukaNoise");
  constexpr int perPoint = 7;
  for (bool compat : {true, false})
  {
    for (std::uint32_t mode : {3u, 2u})
    {
      const auto texture = FillTestNoiseTexture(compat, mode);
      ASSERT_TRUE(texture.ok()) << texture.error;
      const auto run = Evaluate({.compatibilityMode = compat,
                                 .noiseDataMode = mode,
                                 .requests = {{"net.yarbo.render.rendernoiseclass.luka", 0},
                                              {"net.yarbo.render.rendernoiseclass.luka", 1},
                                              {"net.yarbo.render.rendernoiseclass.cranal", 0},
                                              {"net.yarbo.render.rendernoiseclass.cranal", 3}},
                                 .body = body,
                                 .helpers = GuardProbe(luka, 0, compat),
                                 .outputsPerPoint = perPoint},
                                texture.value, points);
      ASSERT_TRUE(run.ok()) << run.error;
      for (std::size_t i = 0; i < run.value.size(); i += perPoint)
      {
        EXPECT_EQ(run.value[i], 0.0f);
        EXPECT_EQ(run.value[i + 1], 1.0f);
        EXPECT_EQ(run.value[i + 2], 0.0f);
        EXPECT_EQ(run.value[i + 3], 1.0f);
        EXPECT_EQ(run.value[i + 5], 0.0f) << "the divisor is not 0 here";
        EXPECT_EQ(run.value[i + 6], 0.5f);
        EXPECT_EQ(run.value[i + 4], QuotientNearZeroDivisor(run.value[i + 6]));
      }
    }
  }
}

// NakiNoise maps into [-1/4, 1] and its fold into [0, 3/2]: both leave [0, 1] where the
// turbulence is small and the noise below -0.4, as without octaves.
TEST(NamedNoiseSecondGlTest, NakiReachesBelowZeroAndNakiAAboveOne)
{
  YARBO_SKIP_WITHOUT_GL();
  const auto texture = FillTestNoiseTexture(false, 3);
  ASSERT_TRUE(texture.ok()) << texture.error;
  const auto run = Evaluate(
    {.requests = {{"net.yarbo.render.rendernoiseclass.naki", 0}, {"net.yarbo.render.rendernoiseclass.naki", 1}},
     .body = "\tvalues[0] = NakiNoise(data, p, 0.0);\n\tvalues[1] = NakiNoiseA(data, p, 0.0);\n",
     .outputsPerPoint = 2},
    texture.value, RandomPoints(512, -10.0f, 10.0f, 34));
  ASSERT_TRUE(run.ok()) << run.error;
  float lowest = 1.0f;
  float highestA = 0.0f;
  for (std::size_t i = 0; i < run.value.size(); i += 2)
  {
    lowest = std::min(lowest, run.value[i]);
    highestA = std::max(highestA, run.value[i + 1]);
  }
  EXPECT_LT(lowest, 0.0f);
  EXPECT_GT(highestA, 1.0f);
}

} // namespace
} // namespace yarbo::testing
