// Checks that every named noise function meets on the GL test bed, driven by a table of the
// functions: each variant, in both classes and in an integer and a float data mode, is finite
// at random points and at lattice points for octave counts 0, 0.5, 1, 2.5 and 8, lies in its
// range and equals a reference written from its steps in the same shader; each A variant is
// the fold abs(2 v - 1) of the plain value; each R variant repeats in w with period repeat + 1
// and, where its steps sample w as the plain variant does, equals the plain variant.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace yarbo::testing {

enum class NamedNoiseParameters
{
  kPosition,       // (data, p)
  kOctaves,        // (data, p, octaves)
  kFbmDataOctaves, // (data, fbm, p, octaves)
};

struct ValueRange
{
  float low;
  float high;
};

struct NamedNoiseCase
{
  std::string_view identifier;
  std::string_view name; // the GLSL name without suffixes
  NamedNoiseParameters parameters;
  std::uint32_t variants; // the KALEIDON_NOISE_FLAGS the definition has
  // A GLSL function in the references text, (NoiseData data, FbmData fbm, vec4 p, float octaves,
  // bool absolute, bool repeat, bool compatibility), whose value the variant must have; R
  // variants are called with repeat mask kReferenceRepeat.
  std::string_view reference;
  ValueRange plain;
  ValueRange absolute;
  // The A variant is abs(2 v - 1) of the plain value v (else the reference alone states it).
  bool absoluteIsFold = true;
  // The R variant equals the plain one while every w it samples stays inside the first period.
  bool repeatEqualsPlainInFirstPeriod = true;
  // A line of the definition after a guarded division: without it the definition returns the
  // guarded quantity, which the check also requires to be finite.
  std::string_view lineAfterGuard = {};
};

inline constexpr int kReferenceRepeat = 7;

// GLSL that every references text may use: N, the lattice noise in the variant a reference
// stands for, and Fold, the A variants' abs(2 v - 1).
inline constexpr std::string_view kReferenceHelpers = R"(
float N(NoiseData data, vec4 p, bool r)
{
	return r ? SNoise4dR(data, p, 7) : SNoise4d(data, p);
}

float Fold(float v, bool a)
{
	return a ? abs(2.0 * v - 1.0) : v;
}
)";

// The definition of the variant `flags` of `c`, renamed to <name>Probe and without
// c.lineAfterGuard, so that it returns the guarded quantity.
std::string GuardProbe(const NamedNoiseCase& c, std::uint32_t flags, bool compatibilityMode);

// Runs the value checks of every case (finite, range, reference, fold). `references` is GLSL,
// placed after kReferenceHelpers, that may call the functions of the closures of `referenceRequests` (identifier,
// flags).
void CheckNamedNoiseValues(std::span<const NamedNoiseCase> cases, const std::string& references,
                           std::span<const std::pair<std::string_view, std::uint32_t>> referenceRequests);

// Runs the REPEAT checks of every case that has an R variant.
void CheckNamedNoiseRepeat(std::span<const NamedNoiseCase> cases);

} // namespace yarbo::testing
