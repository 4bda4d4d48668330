// The r18_compatibility layer rows against a computation written here from the generator's
// definition alone, for seeds and powers whose last shuffle steps move entries, so that a
// skipped, reordered or mis-indexed step of the module's generator shows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/noise_texture/fill_call.h"

namespace yarbo::testing {
namespace {

struct Layer
{
  std::vector<UInt32> perm;
  std::vector<std::array<Float32, 4>> gradients;
  std::vector<Float32> random;
  Int movingLastSteps = 0; // shuffle steps at idx 1 and 2 whose j is not idx
};

UInt32 Step(UInt32 s)
{
  return static_cast<UInt32>(static_cast<uint64_t>(s) * 69069u + 69069u) & 0x7fffffffu;
}

double U(UInt32 s)
{
  return s / 2147483649.0;
}

Layer Reference(UInt32 seed, Int power)
{
  const Int n = Int{1} << power;
  Layer layer;
  UInt32 s = seed;
  for (Int i = 0; i < n; ++i)
  {
    layer.perm.push_back(static_cast<UInt32>(i));
    std::array<Float32, 4> g;
    for (Float32& c : g)
    {
      s = Step(s);
      c = static_cast<Float32>(1.0 - 2.0 * U(s));
    }
    const Float32 len = std::sqrt(((g[0] * g[0] + g[1] * g[1]) + g[2] * g[2]) + g[3] * g[3]) / 1.5f;
    if (len > 0)
      for (Float32& c : g)
        c *= 1.0f / len;
    layer.gradients.push_back(g);
  }
  for (Int idx = n - 1; idx >= 1; --idx)
  {
    s = Step(s);
    const Int j = static_cast<Int32>(U(s) * static_cast<double>(n)) & 0xffff;
    if (idx <= 2 && j != idx)
      ++layer.movingLastSteps;
    std::swap(layer.perm[static_cast<size_t>(idx)], layer.perm[static_cast<size_t>(j)]);
  }
  UInt32 r = seed + 565;
  for (Int k = 0; k < n; ++k)
  {
    r = Step(r);
    layer.random.push_back(static_cast<Float32>(2.0 * U(r) - 1.0));
  }
  return layer;
}

struct Case
{
  UInt32 seed;
  Int power;
};

constexpr Case kCases[] = {{12345, 2}, {1, 3}, {0xdeadbeefu, 4}, {42, 8}, {0xffffffffu, 5}};

TEST(R18ReferenceTest, LayerRowsEqualAnIndependentComputation)
{
  Int moving = 0;
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " power " << c.power);
    const Layer expected = Reference(c.seed, c.power);
    moving += expected.movingLastSteps;
    const Int n = Int{1} << c.power;
    // Two layers: the second checks that the state starts again at each layer's own seed.
    FillCall call{true, 256, 3, 256 * 16, {{7, 1}, {c.seed, c.power}}, {}};
    TextureBuffer texture(8, call.rowPitch);
    ASSERT_TRUE(RunFill(call, texture).IsOk());
    const std::vector<NoiseLayerEntry> order = InIterationOrder(FillSets(call).layers);
    const Int row = order[1] == NoiseLayerEntry{c.seed, c.power} ? 4 : 0;
    for (Int i = 0; i < 256; ++i)
    {
      const size_t k = static_cast<size_t>(i % n);
      ASSERT_EQ(texture.U(row, i, 0), expected.perm[k]) << "texel " << i;
      ASSERT_EQ(texture.U(row, i, 1), expected.perm[(k + 1) % static_cast<size_t>(n)]) << "texel " << i;
      for (Int c4 = 0; c4 < 4; ++c4)
      {
        ASSERT_EQ(texture.F(row + 1, i, c4), expected.gradients[k][static_cast<size_t>(c4)]) << "texel " << i;
        ASSERT_EQ(texture.F(row + 2, i, c4), expected.gradients[k][static_cast<size_t>(c4)]) << "texel " << i;
      }
      ASSERT_EQ(texture.F(row + 3, i, 0), expected.random[k]) << "texel " << i;
    }
  }
  // The table must hold cases where skipping a last shuffle step would change the result.
  EXPECT_GE(moving, 3);
}

} // namespace
} // namespace yarbo::testing
