// Named noises of the third group on the GL test bed: Cell, Buya, BlisteredTurbulence and Box
// follow their steps (references below), keep their ranges, fold or swap their turbulence in
// their A variants and repeat in w in their R variants; CellNoise is one value per cell, the
// same in both data forms, and hashes differently in the two classes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/noise_glsl/noise_named_gl_checks.h"
#include "tests/support/gl_test_macros.h"

namespace yarbo::testing {
namespace {

constexpr const char* kReferences = R"(
// The compatibility class hashes through the cell permutation, the other through the lattice
// permutation's integer overloads.
int RefCellHash(NoiseData data, ivec4 i, bool c)
{
	if (c)
		return GetPermutationCell(data, i.x, GetPermutationCell(data, i.y,
			GetPermutationCell(data, i.z, GetPermutationCell(data, i.w))));
	return GetPermutation(data, i.x, GetPermutation(data, i.y,
		GetPermutation(data, i.z, GetPermutation(data, i.w).x).x).x).x;
}

float RefCell(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	ivec4 i = ivec4(floor(p + vec4(0.000001, 0.000001, 0.000001, 0.0)));
	if (r)
		i.w &= 7;
	return abs(GetRandom(data, RefCellHash(data, i, c)).x);
}

float RefBuya(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	FbmData builtIn = FbmData(0, 2);
	float f = (r ? Fbm4dR(data, builtIn, p, o, 7) : Fbm4d(data, builtIn, p, o)) * 0.5;
	return Fold(clamp(f * f / 0.35, 0.0, 1.0), a);
}

// A takes the turbulence at p absolute, then folds.
float RefBlisteredTurbulence(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	float x = r ? Turbulence4dR(data, p * vec4(0.4, 0.4, 0.4, 1.0), o, 7)
	            : Turbulence4d(data, p * vec4(0.4, 0.4, 0.4, 1.0), o);
	float y = a ? (r ? Turbulence4dAR(data, p, o, 7) : Turbulence4dA(data, p, o))
	            : (r ? Turbulence4dR(data, p, o, 7) : Turbulence4d(data, p, o));
	vec2 t = clamp((vec2(x, y) + vec2(1.5)) / 3.0, 0.0, 1.0);
	return Fold(clamp((t.y + t.x - 0.5) / (t.x + t.x), 0.0, 1.0), a);
}

float RefBox(NoiseData data, FbmData fbm, vec4 p, float o, bool a, bool r, bool c)
{
	vec3 offset = vec3(N(data, vec4(p.x, 0.0, 0.0, p.w), r), N(data, vec4(0.0, p.y, 0.0, p.w), r),
	                   N(data, vec4(0.0, 0.0, p.z, p.w), r));
	return Fold(N(data, vec4(p.xyz + offset, p.w), r) * 0.5 + 0.5, a);
}
)";

// What the references call.
constexpr std::pair<std::string_view, std::uint32_t> kReferenceRequests[] = {
  {"net.yarbo.kaleidon.noise.turbulence4d", 0}, {"net.yarbo.kaleidon.noise.turbulence4d", 1},
  {"net.yarbo.kaleidon.noise.turbulence4d", 2}, {"net.yarbo.kaleidon.noise.turbulence4d", 3},
  {"net.yarbo.kaleidon.noise.fbm4d", 0},        {"net.yarbo.kaleidon.noise.fbm4d", 2},
};

constexpr std::uint32_t kAR = 3;
constexpr std::uint32_t kR = 2;

const NamedNoiseCase kCases[] = {
  {"net.yarbo.render.rendernoiseclass.cell",
   "CellNoise",
   NamedNoiseParameters::kPosition,
   kR,
   "RefCell",
   {0.0f, 1.0f},
   {},
   false},
  // BuyaR doubles w through Fbm4dR where Buya scales it by the table's factor.
  {"net.yarbo.render.rendernoiseclass.buya",
   "BuyaNoise",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefBuya",
   {0.0f, 1.0f},
   {0.0f, 1.0f},
   true,
   false},
  // The A variant swaps the t.y turbulence before it folds: the reference states it.
  {"net.yarbo.render.rendernoiseclass.blisteredturbulence",
   "BlisteredTurbulenceNoise",
   NamedNoiseParameters::kOctaves,
   kAR,
   "RefBlisteredTurbulence",
   {0.0f, 1.0f},
   {0.0f, 1.0f},
   false},
  {"net.yarbo.render.rendernoiseclass.box",
   "BoxNoise",
   NamedNoiseParameters::kPosition,
   kAR,
   "RefBox",
   {0.0f, 1.0f},
   {0.0f, 1.0f}},
};

TEST(NamedNoiseThirdGlTest, EveryVariantFollowsItsStepsIsFiniteAndKeepsItsRange)
{
  YARBO_SKIP_WITHOUT_GL();
  CheckNamedNoiseValues(kCases, kReferences, kReferenceRequests);
}

TEST(NamedNoiseThirdGlTest, EveryRVariantRepeatsInWAndMatchesThePlainOneInItsFirstPeriod)
{
  YARBO_SKIP_WITHOUT_GL();
  CheckNamedNoiseRepeat(kCases);
}

// Per point: the cell's value at the point, at the cell's centre and at its far corner; the
// point's fractions stay clear of the 0.000001 shift.
constexpr const char* kCellBody = "\tvec4 cell = floor(p);\n"
                                  "\tvalues[0] = CellNoise(data, p);\n"
                                  "\tvalues[1] = CellNoise(data, cell + vec4(0.5));\n"
                                  "\tvalues[2] = CellNoise(data, cell + vec4(0.99));\n"
                                  "\tvalues[3] = CellNoiseR(data, p, 3);\n"
                                  "\tvalues[4] = CellNoiseR(data, p + vec4(0.0, 0.0, 0.0, 4.0), 3);\n";

std::vector<float> CellPoints()
{
  std::vector<float> points = RandomPoints(256, -20.0f, 20.0f, 41);
  for (float& c : points)
    c = std::floor(c) + 0.01f + 0.98f * (c - std::floor(c));
  return points;
}

TEST(NamedNoiseThirdGlTest, CellNoiseIsOneValuePerCellAndTheSameInBothDataForms)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = CellPoints();
  for (bool compat : {true, false})
  {
    std::vector<float> integerForm;
    for (std::uint32_t mode : {3u, 2u})
    {
      SCOPED_TRACE(::testing::Message() << (compat ? "r18_compatibility" : "future_version") << ", mode " << mode);
      const auto texture = FillTestNoiseTexture(compat, mode);
      ASSERT_TRUE(texture.ok()) << texture.error;
      const auto run = Evaluate(
        {.compatibilityMode = compat,
         .noiseDataMode = mode,
         .requests = {{"net.yarbo.render.rendernoiseclass.cell", 0}, {"net.yarbo.render.rendernoiseclass.cell", 2}},
         .body = kCellBody,
         .outputsPerPoint = 5},
        texture.value, points);
      ASSERT_TRUE(run.ok()) << run.error;
      std::set<float> distinct;
      for (std::size_t i = 0; i < run.value.size(); i += 5)
      {
        SCOPED_TRACE(::testing::Message() << "point " << i / 5);
        EXPECT_EQ(run.value[i], run.value[i + 1]);
        EXPECT_EQ(run.value[i], run.value[i + 2]);
        EXPECT_EQ(run.value[i + 3], run.value[i + 4]) << "cells 4 apart in w with repeat 3";
        distinct.insert(run.value[i]);
      }
      // One constant for every cell is what a prelude that hands out raw float bits gives.
      EXPECT_GT(distinct.size(), 100u);
      if (mode == 3u)
        integerForm = run.value;
      else
        EXPECT_EQ(run.value, integerForm);
    }
  }
}

// The compatibility class hashes through GetPermutationCell, the other through GetPermutation:
// on one texture the two give different cells different values.
TEST(NamedNoiseThirdGlTest, CellNoiseHashesThroughTheTableOfItsClass)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = CellPoints();
  const auto texture = FillTestNoiseTexture(false, 3);
  ASSERT_TRUE(texture.ok()) << texture.error;
  std::vector<float> byClass[2];
  for (bool compat : {false, true})
  {
    const auto run = Evaluate({.compatibilityMode = compat,
                               .requests = {{"net.yarbo.render.rendernoiseclass.cell", 0}},
                               .body = "\tvalues[0] = CellNoise(data, p);\n"},
                              texture.value, points);
    ASSERT_TRUE(run.ok()) << run.error;
    byClass[compat] = run.value;
  }
  int differing = 0;
  for (std::size_t i = 0; i < points.size() / 4; ++i)
    differing += byClass[0][i] != byClass[1][i];
  EXPECT_GT(differing, 200);
}

TEST(NamedNoiseThirdGlTest, BuyaWithoutOctavesIsZeroAndItsFoldOne)
{
  YARBO_SKIP_WITHOUT_GL();
  const auto texture = FillTestNoiseTexture(true, 2);
  ASSERT_TRUE(texture.ok()) << texture.error;
  const auto run = Evaluate(
    {.compatibilityMode = true,
     .noiseDataMode = 2,
     .requests = {{"net.yarbo.render.rendernoiseclass.buya", 0}, {"net.yarbo.render.rendernoiseclass.buya", 3}},
     .body = "\tvalues[0] = BuyaNoise(data, p, 0.0);\n"
             "\tvalues[1] = BuyaNoiseAR(data, p, -1.0, 7);\n",
     .outputsPerPoint = 2},
    texture.value, RandomPoints(64, -10.0f, 10.0f, 42));
  ASSERT_TRUE(run.ok()) << run.error;
  for (std::size_t i = 0; i < run.value.size(); i += 2)
  {
    EXPECT_EQ(run.value[i], 0.0f);
    EXPECT_EQ(run.value[i + 1], 1.0f);
  }
}

} // namespace
} // namespace yarbo::testing
