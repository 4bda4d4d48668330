// The two forms of the noise data: whole table indices or indices scaled by the width of
// the noise map. The lattice noise emitters and the texture fill decide the same way.
#pragma once

#include "yarbo/base.h"

namespace yarbo {

// True for the data modes whose lattice noise and texture use whole table indices: 1, 3
// and 4 (the mode with its bit of weight 2 cleared is 1, or the mode is 4). Every other
// mode selects the float form, whose permutation entries are scaled by 1 / width.
constexpr Bool IsIntegerNoiseDataMode(UInt32 noiseDataMode)
{
  return (noiseDataMode & ~UInt32(2)) == 1 || noiseDataMode == 4;
}

} // namespace yarbo
