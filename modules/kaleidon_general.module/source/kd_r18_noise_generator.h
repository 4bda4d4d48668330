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

} // namespace yarbo
