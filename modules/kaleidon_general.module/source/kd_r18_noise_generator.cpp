#include "kd_r18_noise_generator.h"

#include <math.h>

namespace yarbo {
namespace {

constexpr R18Jump kSteps[5] = {R18JumpOf(0), R18JumpOf(1), R18JumpOf(2), R18JumpOf(3), R18JumpOf(4)};

Float32 Component(UInt32 s)
{
  return static_cast<Float32>(1.0 - 2.0 * R18UnitByProduct(s));
}

Float32 RandomValue(UInt32 s)
{
  return static_cast<Float32>(2.0 * R18UnitByProduct(s) - 1.0);
}

} // namespace

void BuildR18Tables(UInt32 seed, Int power, UInt16* perm, Vector4f32* gradients)
{
  const Int n = Int{1} << power;
  // The four states of a gradient come from the one before them in parallel, so that the
  // chain from gradient to gradient is one jump of four steps.
  UInt32 s = seed;
  for (Int i = 0; i < n; ++i)
  {
    perm[i] = static_cast<UInt16>(i);
    Vector4f32 g;
    g.x = Component(kSteps[1](s));
    g.y = Component(kSteps[2](s));
    g.z = Component(kSteps[3](s));
    s = kSteps[4](s);
    g.w = Component(s);
    // Single precision throughout, in this order of additions.
    const Float32 len = sqrtf(((g.x * g.x + g.y * g.y) + g.z * g.z) + g.w * g.w) / 1.5f;
    if (len > 0.0f)
    {
      const Float32 scale = 1.0f / len;
      g.x *= scale;
      g.y *= scale;
      g.z *= scale;
      g.w *= scale;
    }
    gradients[i] = g;
  }
  for (Int idx = n - 1; idx >= 1; --idx)
  {
    s = R18Step(s);
    const Int j = static_cast<Int32>(R18UnitByProduct(s) * static_cast<Float64>(n)) & 0xffff;
    const UInt16 t = perm[idx];
    perm[idx] = perm[j];
    perm[j] = t;
  }
}

void BuildR18RandomTable(UInt32 seed, Int count, Float32* values)
{
  // Four interleaved chains of jumps of four steps.
  UInt32 s = seed + kR18RandomSeedOffset;
  Int k = 0;
  for (; k + 4 <= count; k += 4)
  {
    values[k] = RandomValue(kSteps[1](s));
    values[k + 1] = RandomValue(kSteps[2](s));
    values[k + 2] = RandomValue(kSteps[3](s));
    s = kSteps[4](s);
    values[k + 3] = RandomValue(s);
  }
  for (; k < count; ++k)
  {
    s = R18Step(s);
    values[k] = RandomValue(s);
  }
}

} // namespace yarbo
