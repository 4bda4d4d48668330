// The noise tables of `r18_compatibility` objects, generated bit-exactly as that generation of
// the noise texture had them: a linear congruential generator masked to 31 bits, gradients
// rounded to Float32 and scaled to length 1.5, a shuffle over the whole table, and a random
// table from a second generator state.
#pragma once

#include "yarbo/base.h"
#include "yarbo/noise_interface.h"

namespace yarbo {

// Permutation entries and shuffle indices are 16-bit: n = 1 << power is at most 65536.
inline constexpr Int kMaxR18TablePower = 16;
// The random table's state starts this far after the layer's seed.
inline constexpr UInt32 kR18RandomSeedOffset = 565;

// One step: s = (s * 69069 + 69069) mod 2^32, then only the low 31 bits are kept.
constexpr UInt32 R18Step(UInt32 s)
{
  return (s * 69069u + 69069u) & 0x7fffffffu;
}

// The state as a double in [0, 1): s / (2^31 + 1).
constexpr Float64 R18Unit(UInt32 s)
{
  return static_cast<Float64>(s) / 2147483649.0;
}

// The same unit as a product with the rounded reciprocal, which is quicker than the division.
// The doubles differ for some states, but for every one of the 2^31 states the values the
// generator derives from them agree bit for bit: (Float32)(1 - 2 u), (Float32)(2 u - 1) and
// (Int32)(u * n) for every table length n = 2^power.
inline constexpr Float64 kR18UnitScale = 1.0 / 2147483649.0;
constexpr Float64 R18UnitByProduct(UInt32 s)
{
  return static_cast<Float64>(s) * kR18UnitScale;
}

// k steps at once: a step is s -> (69069 s + 69069) mod 2^31 (the mask reduces mod 2^31, which
// divides 2^32), so k steps are s -> (A s + C) mod 2^31 with A = 69069^k and C = 69069 (1 +
// 69069 + ... + 69069^(k-1)), both taken mod 2^32.
struct R18Jump
{
  UInt32 _a;
  UInt32 _c;

  constexpr UInt32 operator()(UInt32 s) const { return (s * _a + _c) & 0x7fffffffu; }
};

constexpr R18Jump R18JumpOf(int k)
{
  R18Jump jump{1u, 0u};
  for (int i = 0; i < k; ++i)
    jump = {jump._a * 69069u, jump._c * 69069u + 69069u};
  return jump;
}

// Fills perm[0 ... n - 1] and gradients[0 ... n - 1] for `seed`, n = 1 << power with power in
// 0 ... kMaxR18TablePower: gradient i from four steps, each (Float32)(1 - 2 u), scaled in
// single precision to length 1.5 (an all-zero gradient stays zero); then perm, starting as
// the identity, is shuffled from n - 1 down to 1 with j = (Int32)(u * n) & 0xffff over the
// whole table, continuing the same state.
void BuildR18Tables(UInt32 seed, Int power, UInt16* perm, Vector4f32* gradients);

// The random table's next value: one step of `state` (which starts at seed + 565), then
// (Float32)(2 u - 1).
inline Float32 NextR18RandomValue(UInt32& state)
{
  state = R18Step(state);
  return static_cast<Float32>(2.0 * R18Unit(state) - 1.0);
}

// values[0 ... count - 1]: the random table of `seed`, the values that `NextR18RandomValue`
// gives in turn from seed + 565.
void BuildR18RandomTable(UInt32 seed, Int count, Float32* values);

} // namespace yarbo
