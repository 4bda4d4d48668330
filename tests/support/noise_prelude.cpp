/*
 * Builds the GLSL text that gives noise shaders their constants and table lookups. `NoisePrelude`
 * checks the options, then joins the precision statements, the sampler uniform, the constants
 * derived from the options and the fixed accessor text. That order matters, since the accessors
 * use the sampler and constants declared above them. The options reach the accessors through those
 * constants alone, so the accessor text is the same for all of them.
 */
#include "tests/support/noise_prelude.h"

#include <charconv>
#include <cmath>

#include "tests/support/compute_runner.h"

namespace yarbo::testbed {
namespace {

// Keeps `1 << power` well inside int: at most 65536.
constexpr int kMaxTablePower = 16;
// A power of two, so that 256 - 1 = 255 works as a bit mask for cell indices.
constexpr int kCellTableSize = 256;

// Everything after the constants. The helpers' names start with NoisePrelude so that they
// cannot meet the emitted functions' names.
constexpr std::string_view kAccessors = R"(
struct NoiseData { int layer; };
struct FbmData { int layer; int component; };

uvec4 NoisePreludeTexel(int row, int index)
{
	return texelFetch(noiseTexture, ivec2(index, row), 0);
}

// The table index of a value stored as index * invNoiseMapWidth.
int NoisePreludeIndex(float scaled)
{
	return int(floor(scaled * float(noisePreludeWidth) + 0.5));
}

ivec2 NoisePreludePair(NoiseData data, int index)
{
	uvec2 pair = NoisePreludeTexel(4 * data.layer, index & noisePreludeTableMask).xy;
	if (noisePreludeIntegerData)
		return ivec2(pair);
	vec2 scaled = uintBitsToFloat(pair);
	return ivec2(NoisePreludeIndex(scaled.x), NoisePreludeIndex(scaled.y));
}

vec2 NoisePreludeScaledPair(NoiseData data, int index)
{
	uvec2 pair = NoisePreludeTexel(4 * data.layer, index & noisePreludeTableMask).xy;
	if (noisePreludeIntegerData)
		return vec2(pair) * invNoiseMapWidth;
	return uintBitsToFloat(pair);
}

ivec2 GetPermutation(NoiseData data, int coordinate)
{
	return NoisePreludePair(data, coordinate);
}

ivec2 GetPermutation(NoiseData data, int coordinate, int entry)
{
	return NoisePreludePair(data, coordinate + entry);
}

vec2 GetPermutation(NoiseData data, float coordinate)
{
	return NoisePreludeScaledPair(data, int(coordinate));
}

vec2 GetPermutation(NoiseData data, float coordinate, float entry)
{
	return NoisePreludeScaledPair(data, int(coordinate) + NoisePreludeIndex(entry));
}

int GetPermutationCell(NoiseData data, int index)
{
	return int(NoisePreludeTexel(0, index & noisePreludeCellMask).w);
}

int GetPermutationCell(NoiseData data, int coordinate, int entry)
{
	return GetPermutationCell(data, coordinate + entry);
}

vec4 GetRandom(NoiseData data, int index)
{
	return uintBitsToFloat(NoisePreludeTexel(4 * data.layer + 3, index & noisePreludeTableMask));
}

vec3 GetGradient3D(NoiseData data, int index)
{
	return uintBitsToFloat(NoisePreludeTexel(4 * data.layer + 1, index & noisePreludeTableMask).xyz);
}

vec3 GetGradient3D(NoiseData data, float offset)
{
	return GetGradient3D(data, NoisePreludeIndex(offset));
}

vec4 GetGradient4D(NoiseData data, int index)
{
	return uintBitsToFloat(NoisePreludeTexel(4 * data.layer + 2, index & noisePreludeTableMask));
}

vec4 GetGradient4D(NoiseData data, float offset)
{
	return GetGradient4D(data, NoisePreludeIndex(offset));
}

float GetFbm(NoiseData data, FbmData fbmData, int index)
{
	uvec4 texel = NoisePreludeTexel(fbmData.layer, clamp(index, 0, noisePreludeWidth - 1));
	return uintBitsToFloat(texel[fbmData.component]);
}
)";

} // namespace

// `to_chars` picks the shortest text that reads back as the same float, whatever the locale. "16"
// has neither point nor exponent and would be an int in GLSL, so it becomes "16.0"; "1e-05" stays.
// The value must be finite: infinity would come out as "inf.0".
std::string GlslFloat(float value)
{
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  std::string literal(text, error == std::errc() ? end : text);
  if (literal.find_first_of(".e") == std::string::npos)
    literal += ".0";
  return literal;
}

Outcome<std::string> NoisePrelude(const NoisePreludeOptions& options)
{
  Outcome<std::string> prelude;
  const int power = options.permutationTablePower;
  // Checked before the shift below, which is undefined for a negative count.
  if (power < 0 || power > kMaxTablePower)
  {
    prelude.error =
      "permutation table power " + std::to_string(power) + " is outside 0 to " + std::to_string(kMaxTablePower);
    return prelude;
  }
  const int tableSize = 1 << power;
  // Both limits are needed: power 4 makes a table of 16 entries, but the row must still hold 256
  // cells, while power 10 needs 1024 texels.
  if (options.width < kCellTableSize || options.width < tableSize)
  {
    prelude.error = "texture width " + std::to_string(options.width) +
                    " is below the cell table (256) or the permutation table (" + std::to_string(tableSize) + ")";
    return prelude;
  }
  if (!std::isfinite(options.artifactOffset) || !std::isfinite(options.maxFbmOctaves))
  {
    prelude.error = "ARTIFACT_OFFSET and MAXFBMOCTAVES must be finite";
    return prelude;
  }
  const float invWidth = 1.0f / static_cast<float>(options.width);
  std::string& text = prelude.value;
  // The precisions come first because GLSL ES has no default precision for `usampler2D`, and the
  // uniform follows.
  text = "precision highp float;\nprecision highp int;\nprecision highp usampler2D;\n\n";
  text += std::string("uniform usampler2D ") + kNoiseTextureUniform + ";\n\n";
  text += "const float ARTIFACT_OFFSET = " + GlslFloat(options.artifactOffset) + ";\n";
  text += "const float MAXFBMOCTAVES = " + GlslFloat(options.maxFbmOctaves) + ";\n";
  text += "const float invNoiseMapWidth = " + GlslFloat(invWidth) + ";\n";
  text += "const float PI = 3.14159265358979;\n";
  text += "const float PI05 = 1.57079632679490;\n";
  text += "const int noisePreludeWidth = " + std::to_string(options.width) + ";\n";
  // Size minus one: a table of 256 gives mask 255, so index 259 reads texel 3. Power 0 gives mask
  // 0, and every index reads texel 0.
  text += "const int noisePreludeTableMask = " + std::to_string(tableSize - 1) + ";\n";
  text += "const int noisePreludeCellMask = " + std::to_string(kCellTableSize - 1) + ";\n";
  text += std::string("const bool noisePreludeIntegerData = ") +
          (IsIntegerNoiseDataMode(options.noiseDataMode) ? "true" : "false") + ";\n";
  text += kAccessors;
  return prelude;
}

} // namespace yarbo::testbed
