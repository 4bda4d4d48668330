#include "kd_r18_noise_generator.h"

#include <math.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yarbo {
namespace {

// kSteps[k] makes k steps at once.
constexpr R18Jump kSteps[5] = {R18JumpOf(0), R18JumpOf(1), R18JumpOf(2), R18JumpOf(3), R18JumpOf(4)};

Float32 Component(UInt32 s)
{
  return static_cast<Float32>(1.0 - 2.0 * R18UnitByProduct(s));
}

Float32 RandomValue(UInt32 s)
{
  return static_cast<Float32>(2.0 * R18UnitByProduct(s) - 1.0);
}

// Scales `g` in single precision to length 1.5; an all-zero gradient stays zero.
Vector4f32 Scaled(Vector4f32 g)
{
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
  return g;
}

#if defined(__SSE2__)
// `Scaled` of four gradients at once, lane by lane: every operation is the same IEEE operation,
// rounded alike, in the same order.
void ScaleFour(Vector4f32* gradients)
{
  __m128 x = _mm_loadu_ps(&gradients[0].x);
  __m128 y = _mm_loadu_ps(&gradients[1].x);
  __m128 z = _mm_loadu_ps(&gradients[2].x);
  __m128 w = _mm_loadu_ps(&gradients[3].x);
  _MM_TRANSPOSE4_PS(x, y, z, w);
  const __m128 sum =
    _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)), _mm_mul_ps(w, w));
  const __m128 len = _mm_div_ps(_mm_sqrt_ps(sum), _mm_set1_ps(1.5f));
  const __m128 positive = _mm_cmpgt_ps(len, _mm_setzero_ps());
  const __m128 one = _mm_set1_ps(1.0f);
  // 1 / len where len > 0; elsewhere 1, which leaves the components as they are.
  const __m128 scale = _mm_or_ps(_mm_and_ps(positive, _mm_div_ps(one, len)), _mm_andnot_ps(positive, one));
  x = _mm_mul_ps(x, scale);
  y = _mm_mul_ps(y, scale);
  z = _mm_mul_ps(z, scale);
  w = _mm_mul_ps(w, scale);
  _MM_TRANSPOSE4_PS(x, y, z, w);
  _mm_storeu_ps(&gradients[0].x, x);
  _mm_storeu_ps(&gradients[1].x, y);
  _mm_storeu_ps(&gradients[2].x, z);
  _mm_storeu_ps(&gradients[3].x, w);
}
#endif

} // namespace

void BuildR18Tables(UInt32 seed, Int power, UInt16* perm, Vector4f32* gradients)
{
  const Int n = Int{1} << power;
  // First the components: the four states of a gradient come from the state before them in
  // parallel, so that the chain from gradient to gradient is one jump. Then the scaling, whose
  // gradients do not wait for one another.
  UInt32 s = seed;
  for (Int i = 0; i < n; ++i)
  {
    gradients[i] = {Component(kSteps[1](s)), Component(kSteps[2](s)), Component(kSteps[3](s)), Component(kSteps[4](s))};
    s = kSteps[4](s);
  }
  Int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4)
    ScaleFour(gradients + i);
#endif
  for (; i < n; ++i)
    gradients[i] = Scaled(gradients[i]);
  for (Int k = 0; k < n; ++k)
    perm[k] = static_cast<UInt16>(k);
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
