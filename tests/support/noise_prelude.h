// The GLSL prelude that the emitted noise functions call: `NoiseData`, `FbmData`, the table
// accessors and the constants, read from the noise texture as the texture fill writes it
// (uploaded by `RunCompute` as the RGBA32UI usampler2D `noiseTexture`, read with texelFetch,
// float channels through uintBitsToFloat).
//
// Texture layout read, for layer L of `NoiseData(L)` and table size n = 1 << power:
//   row 4L      x, y: permutation entries k and (k + 1) mod n at texel k; UInt32 in the
//               integer data modes (1, 3, 4), else Float32 entry * (1 / width)
//   row 4L + 1  `GetGradient3D` (x, y, z);  row 4L + 2  `GetGradient4D`;  row 4L + 3  `GetRandom`
//   row 0 w     `GetPermutationCell`, 256 UInt32 entries in every mode
//   row r, channel c  `GetFbm` of FbmData(r, c); FbmData(0, 2) is the built-in table
// Table indices wrap to n (cell indices to 256) with a bitwise and, so negative indices wrap
// too; `GetFbm` indices are clamped to the row.
//
// Integer and float forms. The integer overloads take and return table indices. The float
// overloads follow the float form of the lattice noise, where permutation entries and gradient
// offsets travel scaled by invNoiseMapWidth while lattice coordinates do not:
//   GetPermutation(data, float c)           reads texel int(c)
//   GetPermutation(data, float c, float e)  reads texel int(c) + round(e * width)
//   GetGradient3D/4D(data, float o)         reads texel round(o * width)
// and the float GetPermutation returns the entries scaled by invNoiseMapWidth. Rounding to the
// nearest index undoes the error of the scaling (exact for a power-of-two width, far below half
// a texel for lattice coordinates up to about 2^20 otherwise), so for one layer the float form
// visits the same texels and computes the same noise as the integer form. Each overload works
// in every data mode: stored entries are converted to what the overload returns. So the int
// overloads of GetPermutation return whole entries, round(entry * width), in the float modes
// too, which CellNoise of the future_version class relies on: it hashes through them in every
// mode, and the stored float's bits would hash every cell alike.
//
//   auto prelude = NoisePrelude({.width = 256, .permutationTablePower = 8, .noiseDataMode = 3});
//   std::string source = std::string(kGlsl430) + prelude.value + emittedCode + main;
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/outcome.h"

namespace yarbo::testbed {

inline constexpr std::string_view kGlsl430 = "#version 430\n";
inline constexpr std::string_view kGlslEs310 = "#version 310 es\n";

struct NoisePreludeOptions
{
  int width = 256;               // texels per row; at least 256 and at least n
  int permutationTablePower = 8; // 0 to 16; n = 1 << power for every layer
  std::uint32_t noiseDataMode = 3;
  float artifactOffset = 0.5f; // ARTIFACT_OFFSET
  float maxFbmOctaves = 16.0f; // MAXFBMOCTAVES
};

// True for the modes whose permutation entries are UInt32: 1, 3 and 4.
constexpr bool IsIntegerNoiseDataMode(std::uint32_t mode)
{
  return (mode & ~2u) == 1u || mode == 4u;
}

// The prelude text without a #version line: the same text serves GLSL 4.30 and GLSL ES 3.00
// and 3.10 (it states its precisions). An error for options outside the limits above.
Outcome<std::string> NoisePrelude(const NoisePreludeOptions& options);

// `value` as a GLSL float literal that reads back as exactly `value`.
std::string GlslFloat(float value);

} // namespace yarbo::testbed
