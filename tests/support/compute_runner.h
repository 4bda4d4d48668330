// Runs one compute shader over a list of points on the test bed's GL context and reads back
// what it wrote.
//
// The shader's interface (declare it with `kComputeInterfaceGlsl`):
//   - SSBO binding 0, `points`: the input, one vec4 per point;
//   - SSBO binding 1, `results`: the output floats, filled with quiet NaNs before the run, so
//     entries the shader leaves alone read back as NaN;
//   - uniform uint `pointCount`: the number of points;
//   - uniform usampler2D `noiseTexture` (declared by the noise prelude): the texture, if given.
// The dispatch covers every point with the shader's own local size (at least one group), so
// the shader returns early for gl_GlobalInvocationID.x >= pointCount.
//
//   auto run = RunCompute(source, &texture, points, 4 * pointCount);
//   ASSERT_TRUE(run.ok()) << run.error;
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/outcome.h"

namespace yarbo::testbed {

// Raw texel bytes as the noise texture fill writes them: 16 bytes per texel (four 32-bit
// channels x, y, z, w), rows `rowPitch` bytes apart. Uploaded as an RGBA32UI texture.
struct TextureBytes
{
  int width = 0;                    // texels per row
  int height = 0;                   // rows
  std::size_t rowPitch = 0;         // at least 16 * width
  std::span<const std::byte> bytes; // at least (height - 1) * rowPitch + 16 * width bytes
};

inline constexpr const char* kNoiseTextureUniform = "noiseTexture";

inline constexpr std::string_view kComputeInterfaceGlsl =
  "layout(std430, binding = 0) readonly buffer PointsBuffer { vec4 points[]; };\n"
  "layout(std430, binding = 1) writeonly buffer ResultsBuffer { float results[]; };\n"
  "uniform uint pointCount;\n";

// Compiles and links `source` (a whole compute shader, #version line included; GLSL 4.30, or
// GLSL ES 3.10 where the context offers ARB_ES3_1_compatibility), uploads `texture` when not
// null, runs it over input.size() / 4 points and returns `outputFloats` result floats.
// Failures (no context, bad arguments, the compile or link log, GL errors) come back as
// `error` text rather than exceptions.
Outcome<std::vector<float>> RunCompute(const std::string& source, const TextureBytes* texture,
                                       std::span<const float> input, std::size_t outputFloats);

} // namespace yarbo::testbed
