// The fixed cell permutation that `CellNoise` reads through `GetPermutationCell`: a permutation
// of 0 ... 255, written to row 0, channel w of every noise texture.
#pragma once

#include "yarbo/base.h"

namespace yarbo {

inline constexpr Int kCellPermutationLength = 256;

extern const UChar CellPermutationTable[kCellPermutationLength];

} // namespace yarbo
