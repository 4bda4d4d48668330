// Evaluating emitted noise functions on the GL test bed: the noise texture as the texture
// fill writes it, the emitted closure of a list of requested functions, and a compute shader
// that runs a body per point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/compute_runner.h"
#include "tests/support/noise_prelude.h"
#include "tests/support/outcome.h"

namespace yarbo::testing {

inline constexpr int kTextureWidth = 256;
inline constexpr int kTablePower = 8;
// The fbm table the tests name with FbmData(kFbmRow, kFbmChannel): lacunarity 1.9 (not 2,
// so that scaling by it and doubling differ), octave weights (1.9^(k-1))^-0.7.
inline constexpr int kFbmRow = 4;
inline constexpr int kFbmChannel = 1;
inline constexpr float kFbmLacunarity = 1.9f;
inline constexpr float kFbmIncrement = 0.7f;

// Texel words of a texture: `rows` rows of kTextureWidth texels.
struct NoiseTexture
{
  int rows = 0;
  std::vector<std::uint32_t> words;

  testbed::TextureBytes GetBytes() const;
};

// One noise layer (seed 12345, power 8) and the fbm table above, filled by the module's
// texture fill in `noiseDataMode` as an object of the class given by `compatibilityMode`.
testbed::Outcome<NoiseTexture> FillTestNoiseTexture(bool compatibilityMode, std::uint32_t noiseDataMode);

// A requested noise function: identifier and flags as given to ProgramFactoryAddNoiseFunction.
using NoiseRequest = std::pair<std::string_view, std::uint32_t>;

// ProgramFactoryAddNoiseCode's text for the closure of every request, in one set.
std::string EmitClosure(bool compatibilityMode, const std::vector<NoiseRequest>& requests, std::uint32_t noiseDataMode);

struct NoiseShader
{
  bool compatibilityMode = false;
  std::uint32_t noiseDataMode = 3;
  std::vector<NoiseRequest> requests{};
  // GLSL run per point: `p` (vec4) is the point, `data` NoiseData(0), `fbm` the fbm table
  // above; it writes `values[i]` for i below outputsPerPoint. Functions it needs may precede
  // main in `helpers`.
  std::string body{};
  std::string helpers{};
  // GLSL between the prelude and the emitted functions, such as macros over built-ins that
  // the emitted text then calls.
  std::string beforeFunctions{};
  int outputsPerPoint = 1;
  float maxFbmOctaves = 16.0f;
  std::string_view version = testbed::kGlsl430;
};

// The whole compute shader of `shader`.
testbed::Outcome<std::string> ShaderSource(const NoiseShader& shader);

// Runs `shader` over `points` (four floats each) reading `texture`; outputsPerPoint floats
// per point.
testbed::Outcome<std::vector<float>> Evaluate(const NoiseShader& shader, const NoiseTexture& texture,
                                              const std::vector<float>& points);

// `count` points with every coordinate uniform in [low, high), from a fixed seed.
std::vector<float> RandomPoints(int count, float low, float high, std::uint32_t seed = 1);

// The quotient (y - 0.5 + x) / (x + x) that StuplNoise, OberNoise and LukaNoise guard where x
// is 0, at x = 1e-300 in double: its limit 0.5 where y is 0.5, and elsewhere a value so far
// beyond 0.5 that a clamp to [0, 1] or a smoothstep sees it as the infinite limit.
double QuotientNearZeroDivisor(float y);

} // namespace yarbo::testing
