// The Kaleidon noise code generator's public types: variant flags, the noise function set
// that a program factory fills per program, and the layer and fbm-table sets of the noise
// texture.
#pragma once

#include "yarbo/base.h"
#include "yarbo/id.h"

namespace yarbo {

// Variant bits of a noise function. A function with both is named with the suffixes in the
// order "A", "R" (e.g. `Turbulence4dAR`); no other bit has a meaning.
enum KALEIDON_NOISE_FLAGS : UInt32
{
  KALEIDON_NOISE_FLAGS_NONE = 0,
  KALEIDON_NOISE_FLAGS_ABSOLUTE = 1,  // folds or takes the absolute value of its noise; suffix "A"
  KALEIDON_NOISE_FLAGS_REPEAT = 2,    // periodic in w; suffix "R" and a last parameter `int repeat`
};

}  // namespace yarbo
