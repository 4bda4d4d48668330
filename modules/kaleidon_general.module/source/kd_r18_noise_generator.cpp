#include "kd_r18_noise_generator.h"

#include <math.h>

namespace yarbo {
namespace {

Float32 NextComponent(UInt32& s)
{
  s = R18Step(s);
  return static_cast<Float32>(1.0 - 2.0 * R18Unit(s));
}

} // namespace

void BuildR18Tables(UInt32 seed, Int power, UInt16* perm, Vector4f32* gradients)
{
  const Int n = Int{1} << power;
  UInt32 s = seed;
  for (Int i = 0; i < n; ++i)
  {
    perm[i] = static_cast<UInt16>(i);
    Vector4f32 g;
    g.x = NextComponent(s);
    g.y = NextComponent(s);
    g.z = NextComponent(s);
    g.w = NextComponent(s);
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
    const Int j = static_cast<Int32>(R18Unit(s) * static_cast<Float64>(n)) & 0xffff;
    const UInt16 t = perm[idx];
    perm[idx] = perm[j];
    perm[j] = t;
  }
}

} // namespace yarbo
