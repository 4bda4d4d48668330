// GaseousNoise and ElectricNoise: octave sums of warped sines and cosines, fixed texts that
// depend on neither the class, the flags nor the data mode, and read no table.
//
// Both keep f.x the sum, f.y the amplitude (halved per octave, the last octave weighted by
// its fraction) and f.z the sum of the amplitudes, and divide the sum by twice that, which
// bounds the result to [0, 1].
#include <string_view>

#include "kd_noise_emitters.h"
#include "kd_noise_glsl_piece.h"

namespace yarbo {
namespace {

// The frame both share: t = (w * .1, w, -w * .1, -w); per octave the amplitude takes the
// octave's fraction and joins f.z, `term` adds to f.x, `step` raises the frequency.
// clang-format off
#define YARBO_WARPED_SUM(header, locals, warpW, term, step)                                    \
  header "\n"                                                                                  \
  "{\n"                                                                                        \
  "\tvec3 f = vec3(0.0, 1.0, 0.0);\n"                                                          \
  locals                                                                                       \
  "\tt.xy = vec2(p.w * .1, p.w);\n"                                                            \
  "\tt.zw = -t.xy;\n"                                                                          \
  warpW                                                                                        \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tf.y *= min(octaves, 1.0);\n"                                                            \
  "\t\tf.z += f.y;\n"                                                                          \
  term                                                                                         \
  step                                                                                         \
  "\t\tf.y *= .5;\n"                                                                           \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\tif (f.z > 0.0) f.x /= (f.z + f.z);\n"                                                     \
  "\treturn f.x;\n"                                                                            \
  "}\n"

constexpr std::string_view kGaseousNoise = YARBO_WARPED_SUM(
  "float GaseousNoise(NoiseData data, vec4 p, float octaves)",
  "\tvec4 t, sc;\n",
  "\tp.w += length(p.xyz);\n",
  "\t\tsc.xy = cos(p.xz + t.xx);\n"
  "\t\tsc.zw = sin(p.yz + t.xx);\n"
  "\t\tsc *= PI05;\n"
  "\t\tsc.x = cos(p.w + sc.x + sc.y);\n"
  "\t\tsc.z = sin(p.w + sc.z + sc.w);\n"
  "\t\tsc.yw = sc.xz * PI05;\n"
  "\t\tf.x += abs(dot(vec2(sin(p.y + t.x + sc.y), cos(p.x + t.z + sc.w)), sc.xz)) * f.y;\n",
  "\t\tp.xyz += p.xyz;\n");

constexpr std::string_view kElectricNoise = YARBO_WARPED_SUM(
  "float ElectricNoise(NoiseData data, vec4 p, float octaves)",
  "\tvec4 t, s, c;\n",
  "\tp.w = length(p.xyz);\n",
  "\t\ts = sin(p.xwyz + t.xwzz);\n"
  "\t\tc = cos(p.xzyw + t.xxzw);\n"
  "\t\tf.x += f.y * abs(sin(p.y + s.x + s.y * c.x * c.y * PI + t.x) + cos(p.x + c.z + c.w * s.z * s.w * PI - t.x));\n",
  "\t\tp += p;\n");
// clang-format on

#undef YARBO_WARPED_SUM

} // namespace

void EmitGaseousNoise(CString& out)
{
  AppendGlslPiece(out, kGaseousNoise);
}

void EmitElectricNoise(CString& out)
{
  AppendGlslPiece(out, kElectricNoise);
}

} // namespace yarbo
