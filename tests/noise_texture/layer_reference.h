// What a fill must write for one layer, taken from the generator it uses (the module's own for
// `r18_compatibility`, the host's `NoiseInterface` for `future_version`), and a check of the
// layer's four rows against it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "noise/kd_r18_noise_generator.h"
#include "tests/noise_texture/texture_buffer.h"
#include "yarbo/noise_interface.h"

namespace yarbo::testing {

struct LayerTables
{
  Int n = 0;
  std::vector<UInt16> perm;
  std::vector<Vector4f32> gradients1;
  std::vector<Vector4f32> gradients2;
  std::vector<Vector4f32> random; // `r18_compatibility`: x only
};

inline LayerTables ReferenceLayer(Bool compatibilityMode, UInt32 seed, Int power)
{
  LayerTables t;
  t.n = Int{1} << power;
  const auto n = static_cast<size_t>(t.n);
  t.perm.resize(n);
  t.gradients1.resize(n);
  t.random.resize(n);
  if (compatibilityMode)
  {
    BuildR18Tables(seed, power, t.perm.data(), t.gradients1.data());
    t.gradients2 = t.gradients1;
    UInt32 state = seed + kR18RandomSeedOffset;
    for (Vector4f32& r : t.random)
      r.x = NextR18RandomValue(state);
    return t;
  }
  NoiseObject* noise = NoiseInterface::Alloc(YARBO_HERE);
  EXPECT_TRUE(NoiseInterface::Init(noise, seed, power).IsOk());
  const UInt16* perm = NoiseInterface::GetPermutationTable(noise);
  const Vector4f32* random = NoiseInterface::GetRandomTable(noise);
  t.perm.assign(perm, perm + n);
  t.random.assign(random, random + n);
  BaseArray<Vector4f32> gradients;
  EXPECT_TRUE(NoiseInterface::GetGradientTable(noise, true, gradients).IsOk());
  t.gradients1.assign(gradients.GetData(), gradients.GetData() + n);
  EXPECT_TRUE(NoiseInterface::GetGradientTable(noise, false, gradients).IsOk());
  t.gradients2.assign(gradients.GetData(), gradients.GetData() + n);
  ReleaseNoise(noise);
  return t;
}

inline Bool SameVector(const TextureBuffer& texture, Int row, Int texel, const Vector4f32& v)
{
  return texture.F(row, texel, 0) == v.x && texture.F(row, texel, 1) == v.y && texture.F(row, texel, 2) == v.z &&
         texture.F(row, texel, 3) == v.w;
}

// Rows 4L to 4L + 3 hold `t` in ceil(width / n) whole tiles; channels the layer does not write
// are untouched (row 0's z and w belong to later steps and are not looked at).
inline ::testing::AssertionResult HoldsLayer(const TextureBuffer& texture, Int layer, const LayerTables& t,
                                             Bool compatibilityMode, Int width, Bool integerEntries)
{
  const Int row = 4 * layer;
  const Int texels = (width + t.n - 1) / t.n * t.n;
  const Float32 invWidth = 1.0f / static_cast<Float32>(width);
  for (Int i = 0; i < texels; ++i)
  {
    const auto k = static_cast<size_t>(i % t.n);
    const auto next = static_cast<size_t>((i + 1) % t.n);
    const Bool perm = integerEntries ? texture.U(row, i, 0) == t.perm[k] && texture.U(row, i, 1) == t.perm[next]
                                     : texture.F(row, i, 0) == static_cast<Float32>(t.perm[k]) * invWidth &&
                                         texture.F(row, i, 1) == static_cast<Float32>(t.perm[next]) * invWidth;
    const Bool unwrittenZw = layer == 0 || (texture.Untouched(row, i, 2) && texture.Untouched(row, i, 3));
    const Bool random = compatibilityMode
                          ? texture.F(row + 3, i, 0) == t.random[k].x && texture.Untouched(row + 3, i, 1) &&
                              texture.Untouched(row + 3, i, 2) && texture.Untouched(row + 3, i, 3)
                          : SameVector(texture, row + 3, i, t.random[k]);
    if (!perm || !unwrittenZw || !SameVector(texture, row + 1, i, t.gradients1[k]) ||
        !SameVector(texture, row + 2, i, t.gradients2[k]) || !random)
      return ::testing::AssertionFailure() << "layer " << layer << " differs at texel " << i << " (perm " << perm
                                           << ", z/w " << unwrittenZw << ", random " << random << ")";
  }
  return ::testing::AssertionSuccess();
}

} // namespace yarbo::testing
