// The host math framework's `NoiseInterface`: seeded noise tables and the fbm octave table.
//
// A noise object is a host block (count word in front) that owns one table block once `Init`
// succeeded. `Init(seed, p)` builds, for n = 1 << p entries (p from 0 to kMaxNoiseTablePower):
//   - a permutation of 0 ... n - 1 (Fisher-Yates over a splitmix64 stream seeded from seed);
//   - two different gradient tables of unit-length four-component vectors (uniform on the
//     sphere: points of the cube [-1, 1)^4 rejected outside the unit ball, then normalised);
//   - a random table of four values per entry, uniform in [-1, 1).
// The same seed and power always give the same tables. Before the first successful `Init`
// an object serves the one-entry tables of power 0 (permutation {0}, gradients (1, 0, 0, 0)
// and (0, 1, 0, 0), random (0, 0, 0, 0)); a failed `Init` keeps the tables the object had.
//
// An fbm record (`InitFbm`) is a `DestructibleHead` block holding the octave table for its
// lacunarity and increment: kBuiltInFbmTableLength entries, entry 0 the lacunarity and entry
// k >= 1 the weight of octave k, (lacunarity^(k - 1))^-increment, computed in single precision.
#pragma once

#include "yarbo/base.h"
#include "yarbo/noise_interface.h"

namespace yarbo::host {

// Permutation entries are UInt16, so n = 65536 is the largest table that holds 0 ... n - 1.
inline constexpr Int kMaxNoiseTablePower = 16;
// Entry 0 (the lacunarity) and the weights of octaves 1 to 16.
inline constexpr Int kBuiltInFbmTableLength = 17;

extern const NoiseInterfaceTable kNoiseTables;

// Test control: make the Nth call (1-based, counted from when the faults were set; 0: off)
// of an operation fail with an illegal-argument error whose message is
// "injected fault in NoiseInterface::<operation>".
struct NoiseFaults
{
  Int _failFbmTable = 0;
  Int _failInit = 0;
  Int _failGradientTable = 0;
};

void SetNoiseFaults(const NoiseFaults& faults);
void ClearNoiseFaults();

} // namespace yarbo::host
