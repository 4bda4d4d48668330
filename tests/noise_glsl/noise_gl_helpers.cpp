/*
 * Turns a noise request into numbers computed on the GPU: one step fills a texture, another
 * assembles GLSL around the emitted functions, and the last runs the two together. Texture and
 * shader meet only in Evaluate, so both must be made with the same data mode, or the emitted code
 * reads texels in the wrong encoding. Failures travel back as the error of an Outcome, which
 * callers must check before they use its value.
 */
#include "tests/noise_glsl/noise_gl_helpers.h"

#include <cstddef>
#include <random>
#include <span>

#include "noise/kd_noise_closure.h"
#include "noise/kd_noise_code.h"
#include "noise/kd_noise_texture.h"
#include "yarbo/system_interface.h"

namespace yarbo::testing {

testbed::TextureBytes NoiseTexture::GetBytes() const
{
  // A texel is four 32-bit words, hence 16 bytes and a row pitch of 4096. The bytes are a view
  // into `words`, so the texture must outlive the result and `words` must not be resized
  // meanwhile.
  return {kTextureWidth, rows, 16u * kTextureWidth, std::as_bytes(std::span(words))};
}

testbed::Outcome<NoiseTexture> FillTestNoiseTexture(bool compatibilityMode, std::uint32_t noiseDataMode)
{
  testbed::Outcome<NoiseTexture> texture;
  texture.value.rows = kFbmRow + 1;
  // The fbm row is the last one: row 4 gives 5 rows and 4 * 256 * 5 = 5120 words.
  texture.value.words.assign(4u * kTextureWidth * static_cast<std::size_t>(texture.value.rows), 0u);
  NoiseLayerSet layers;
  FbmTableSet fbmTables;
  // The fbm slot counts channels through the rows, four to a row: row 4, channel 1 is 4 * 4 + 1 =
  // 17.
  if (!layers.Insert({12345u, kTablePower}).IsOk() ||
      !fbmTables.Insert({kFbmLacunarity, kFbmIncrement, 4 * kFbmRow + kFbmChannel}).IsOk())
  {
    texture.error = "no memory for the layer or fbm set";
    return texture;
  }
  const Result<void> r = InitNoiseData(compatibilityMode, kTextureWidth, noiseDataMode, 16 * kTextureWidth, layers,
                                       fbmTables, texture.value.words.data());
  if (!r.IsOk())
  {
    texture.error = "the texture fill failed";
    SystemInterface::SetCurrentError(Error());
  }
  return texture;
}

std::string EmitClosure(bool compatibilityMode, const std::vector<NoiseRequest>& requests, std::uint32_t noiseDataMode)
{
  NoiseFunctionSet set;
  for (const auto& [identifier, flags] : requests)
    (void)ProgramFactoryAddNoiseFunction(set, MakeId(identifier), flags);
  CString out;
  ProgramFactoryAddNoiseCode(compatibilityMode, set, noiseDataMode, out);
  return std::string(out.GetView());
}

testbed::Outcome<std::string> ShaderSource(const NoiseShader& shader)
{
  testbed::Outcome<std::string> source;
  const auto prelude = testbed::NoisePrelude({.width = kTextureWidth,
                                              .permutationTablePower = kTablePower,
                                              .noiseDataMode = shader.noiseDataMode,
                                              .maxFbmOctaves = shader.maxFbmOctaves});
  if (!prelude.ok())
  {
    source.error = prelude.error;
    return source;
  }
  const std::string count = std::to_string(shader.outputsPerPoint);
  // The version must come first in GLSL, macros in beforeFunctions must precede the emitted text
  // to affect it, and helpers follow that text so that they can call it. Invocations come in
  // groups of 64, so 100 points need 128 of them and the surplus 28 must return before touching
  // the buffers.
  source.value = std::string(shader.version) + prelude.value + std::string(testbed::kComputeInterfaceGlsl) +
                 shader.beforeFunctions + EmitClosure(shader.compatibilityMode, shader.requests, shader.noiseDataMode) +
                 shader.helpers +
                 "\nlayout(local_size_x = 64) in;\n"
                 "void main()\n{\n"
                 "\tuint index = gl_GlobalInvocationID.x;\n"
                 "\tif (index >= pointCount)\n\t\treturn;\n"
                 "\tvec4 p = points[index];\n"
                 "\tNoiseData data = NoiseData(0);\n"
                 "\tFbmData fbm;\n"
                 "\tfbm.layer = " +
                 std::to_string(kFbmRow) + ";\n\tfbm.component = " + std::to_string(kFbmChannel) +
                 ";\n"
                 "\tfloat values[" +
                 count + "];\n" + shader.body + "\n\tfor (int i = 0; i < " + count + "; ++i)\n\t\tresults[index * " +
                 count + "u + uint(i)] = values[i];\n}\n";
  return source;
}

testbed::Outcome<std::vector<float>> Evaluate(const NoiseShader& shader, const NoiseTexture& texture,
                                              const std::vector<float>& points)
{
  const auto source = ShaderSource(shader);
  if (!source.ok())
    return {{}, source.error};
  const testbed::TextureBytes bytes = texture.GetBytes();
  // Four floats make a point: 16384 floats with 6 outputs give 4096 * 6 = 24576 results.
  return testbed::RunCompute(source.value, &bytes, points, points.size() / 4 * shader.outputsPerPoint);
}

std::vector<float> RandomPoints(int count, float low, float high, std::uint32_t seed)
{
  std::mt19937 engine(seed);
  std::uniform_real_distribution<float> coordinate(low, high);
  std::vector<float> points(4u * static_cast<std::size_t>(count));
  for (float& c : points)
    c = coordinate(engine);
  return points;
}

double QuotientNearZeroDivisor(float y)
{
  // At y = 0.5 this is 1e-300 / 2e-300 = 0.5; at y = 1 it is about 2.5e299. In float, 1e-300 would
  // round to 0.
  constexpr double x = 1e-300;
  return (double(y) - 0.5 + x) / (x + x);
}

} // namespace yarbo::testing
