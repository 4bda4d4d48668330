#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "noise/kd_r18_noise_generator.h"

namespace yarbo {
namespace {

// Seed 3, power 2 (n = 4), worked out by hand from the generator's definition:
//   step: s = (s * 69069 + 69069) mod 2^32, then s & 0x7fffffff;  u = s / 2147483649.0
//   s1 = 3 * 69069 + 69069 = 276276; s2 = 276276 * 69069 + 69069 = 19082176113, mod 2^32
//      = 1902306929 (below 2^31, the mask keeps it); ...
// States 1 to 16 give the four components of gradients 0 to 3; states 17 to 19 drive the
// shuffle.
constexpr UInt32 kSeed = 3;
constexpr UInt32 kStates[19] = {276276,     1902306929, 945312586, 1849721359, 307427024, 1506361949, 1625746246,
                                1042547419, 433550892,  414640905, 2138290434, 689131111, 769200456,  1308396661,
                                1389656190, 381808819,  54191140,  2011402913, 575710650};

// Gradient 0: x = (Float32)(1 - 2 * 276276 / 2147483649) = 0x1.ffde46p-1, y = -0x1.8b1734p-1,
// z = 0x1.e9eb2ep-4, w = -0x1.720410p-1; sum of squares ((x x + y y) + z z) + w w in single
// precision = 0x1.10d5f8p+1; len = sqrtf(sum) / 1.5f = 0x1.f256a6p-1; 1 / len = 0x1.07049ep+0;
// each component times that. Gradients 1 to 3 alike.
constexpr Vector4f32 kGradients[4] = {
  {0x1.06f34ap+0f, -0x1.95ebf6p-1f, 0x1.f75972p-4f, -0x1.7c28d8p-1f},
  {0x1.1b255ep+0f, -0x1.3fb2aep-1f, -0x1.97ebb2p-1f, 0x1.70d544p-5f},
  {0x1.513ebap-1f, 0x1.5b34e4p-1f, -0x1.186554p+0f, 0x1.95377ep-2f},
  {0x1.126d08p-1f, -0x1.a6e68ep-2f, -0x1.1cac9cp-1f, 0x1.37c12cp+0f},
};

// Shuffle from the identity: idx 3, u * 4 = 0.1009 gives j 0: {3, 1, 2, 0}; idx 2, u * 4 =
// 3.7465 gives j 3 (beyond idx: the whole table takes part): {3, 1, 0, 2}; idx 1, u * 4 =
// 1.0723 gives j 1: unchanged.
constexpr UInt16 kPermutation[4] = {3, 1, 0, 2};

// Random table: r = 3 + 565 = 568, one step per entry, x = (Float32)(2 u - 1).
constexpr UInt32 kRandomStates[4] = {39300261, 10465006, 1253062755, 2052996116};
constexpr Float32 kRandom[4] = {-0x1.ed429ap-1f, -0x1.fb0288p-1f, 0x1.56070cp-3f, 0x1.d2f1e0p-1f};

TEST(R18GeneratorTest, StepsThroughTheHandComputedStates)
{
  UInt32 s = kSeed;
  for (UInt32 expected : kStates)
  {
    s = R18Step(s);
    EXPECT_EQ(s, expected);
  }
  // The multiplication wraps at 2^32 and bit 31 is cleared: 0x7fffffff steps to
  // (0x7fffffff * 69069 + 69069) mod 2^32 = 0x80000000 * 69069 mod 2^32 = 0x80000000 -> 0.
  EXPECT_EQ(R18Step(0x7fffffffu), 0u);
  EXPECT_EQ(R18Step(0), 69069u);
}

TEST(R18GeneratorTest, BuildsTheHandComputedTablesForSeed3Power2)
{
  UInt16 perm[4];
  Vector4f32 gradients[4];
  BuildR18Tables(kSeed, 2, perm, gradients);
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(perm[i], kPermutation[i]);
    EXPECT_EQ(gradients[i].x, kGradients[i].x);
    EXPECT_EQ(gradients[i].y, kGradients[i].y);
    EXPECT_EQ(gradients[i].z, kGradients[i].z);
    EXPECT_EQ(gradients[i].w, kGradients[i].w);
  }
}

TEST(R18GeneratorTest, RandomTableStartsAt565AfterTheSeed)
{
  UInt32 state = kSeed + kR18RandomSeedOffset;
  for (int k = 0; k < 4; ++k)
  {
    SCOPED_TRACE(k);
    EXPECT_EQ(NextR18RandomValue(state), kRandom[k]);
    EXPECT_EQ(state, kRandomStates[k]);
  }
}

TEST(R18GeneratorTest, EveryPowerGivesAPermutationAndGradientsOfLength1Point5)
{
  constexpr Int kPowers[] = {0, 1, 5, 8, 12, 16};
  for (Int power : kPowers)
  {
    SCOPED_TRACE(power);
    const Int n = Int{1} << power;
    std::vector<UInt16> perm(static_cast<size_t>(n));
    std::vector<Vector4f32> gradients(static_cast<size_t>(n));
    BuildR18Tables(12345, power, perm.data(), gradients.data());
    std::vector<UInt16> sorted = perm;
    std::sort(sorted.begin(), sorted.end());
    for (Int i = 0; i < n; ++i)
      ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    for (const Vector4f32& g : gradients)
      ASSERT_NEAR(std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z + g.w * g.w), 1.5, 1e-5);
  }
}

TEST(R18GeneratorTest, SeedZeroPowerZeroIsTheOneEntryIdentity)
{
  UInt16 perm[1] = {77};
  Vector4f32 gradient[1];
  BuildR18Tables(0, 0, perm, gradient);
  EXPECT_EQ(perm[0], 0);
  // States 69069, ... give a gradient that is not zero, scaled to 1.5.
  EXPECT_NEAR(std::sqrt(gradient[0].x * gradient[0].x + gradient[0].y * gradient[0].y + gradient[0].z * gradient[0].z +
                        gradient[0].w * gradient[0].w),
              1.5, 1e-6);
}

// The generator as its definition reads, one step at a time and with the division.
void SerialR18Tables(UInt32 seed, Int power, UInt16* perm, Vector4f32* gradients)
{
  const Int n = Int{1} << power;
  UInt32 s = seed;
  auto component = [&s] {
    s = R18Step(s);
    return static_cast<Float32>(1.0 - 2.0 * R18Unit(s));
  };
  for (Int i = 0; i < n; ++i)
  {
    perm[i] = static_cast<UInt16>(i);
    Vector4f32 g;
    g.x = component();
    g.y = component();
    g.z = component();
    g.w = component();
    const Float32 len = sqrtf(((g.x * g.x + g.y * g.y) + g.z * g.z) + g.w * g.w) / 1.5f;
    if (len > 0.0f)
    {
      const Float32 scale = 1.0f / len;
      g = {g.x * scale, g.y * scale, g.z * scale, g.w * scale};
    }
    gradients[i] = g;
  }
  for (Int idx = n - 1; idx >= 1; --idx)
  {
    s = R18Step(s);
    const Int j = static_cast<Int32>(R18Unit(s) * static_cast<Float64>(n)) & 0xffff;
    std::swap(perm[idx], perm[j]);
  }
}

TEST(R18GeneratorTest, TablesAgreeBitForBitWithTheSerialDefinition)
{
  for (const UInt32 seed : {0u, 3u, 12345u, 0x7fffffffu, 0x80000000u, 0xfffffdcau, 0xffffffffu})
    for (Int power = 0; power <= kMaxR18TablePower; ++power)
    {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " power " << power);
      const auto n = static_cast<size_t>(Int{1} << power);
      std::vector<UInt16> perm(n), expectedPerm(n);
      std::vector<Vector4f32> gradients(n), expectedGradients(n);
      BuildR18Tables(seed, power, perm.data(), gradients.data());
      SerialR18Tables(seed, power, expectedPerm.data(), expectedGradients.data());
      ASSERT_EQ(perm, expectedPerm);
      ASSERT_EQ(std::memcmp(gradients.data(), expectedGradients.data(), n * sizeof(Vector4f32)), 0);

      std::vector<Float32> random(n);
      BuildR18RandomTable(seed, static_cast<Int>(n), random.data());
      UInt32 state = seed + kR18RandomSeedOffset;
      for (size_t k = 0; k < n; ++k)
      {
        const Float32 expected = NextR18RandomValue(state);
        ASSERT_EQ(std::memcmp(&random[k], &expected, sizeof(Float32)), 0) << k;
      }
    }
  // Counts that are no multiple of four.
  for (const Int count : {1, 2, 3, 5, 7})
  {
    std::vector<Float32> random(static_cast<size_t>(count));
    BuildR18RandomTable(77, count, random.data());
    UInt32 state = 77 + kR18RandomSeedOffset;
    for (const Float32 value : random)
      EXPECT_EQ(value, NextR18RandomValue(state));
  }
}

// Every value derived from a state is the same through the product as through the division.
TEST(R18GeneratorTest, TheProductUnitGivesTheDivisionsValuesForEveryState)
{
#ifdef YARBO_SANITIZED
  constexpr UInt32 kStride = 97; // a sample: the sanitizer builds run the arithmetic unoptimised
#else
  constexpr UInt32 kStride = 1;
#endif
  constexpr unsigned kThreads = 8;
  std::vector<UInt> mismatches(kThreads);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &mismatches] {
      for (UInt s = t * kStride; s < (UInt{1} << 31); s += kThreads * kStride)
      {
        const auto state = static_cast<UInt32>(s);
        const Float64 exact = R18Unit(state);
        const Float64 product = R18UnitByProduct(state);
        if (exact == product)
          continue;
        const Float32 components[2] = {static_cast<Float32>(1.0 - 2.0 * exact),
                                       static_cast<Float32>(1.0 - 2.0 * product)};
        const Float32 randoms[2] = {static_cast<Float32>(2.0 * exact - 1.0), static_cast<Float32>(2.0 * product - 1.0)};
        // The largest table decides: a smaller power's index is this one shifted right.
        const Bool sameIndex = static_cast<Int32>(exact * 65536.0) == static_cast<Int32>(product * 65536.0);
        if (std::memcmp(&components[0], &components[1], sizeof(Float32)) != 0 ||
            std::memcmp(&randoms[0], &randoms[1], sizeof(Float32)) != 0 || !sameIndex)
          ++mismatches[t];
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  for (unsigned t = 0; t < kThreads; ++t)
    EXPECT_EQ(mismatches[t], 0u) << "thread " << t;
}

} // namespace
} // namespace yarbo
