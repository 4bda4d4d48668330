// Named noises, first group: Zada, WavyTurbulence, Vl, Stupl, Sema, Poxo, Pezo, Ober, Nutous.
//
// Each follows the named noise shape (kd_noise_named_pattern.h): its body is one macro of
// the GLSL it writes, and the REPEAT body differs only in the four-dimensional calls, which
// take `repeat` last; RidgedMultifractal3d keeps its arguments. None depends on the class.
#include <string_view>

#include "kd_noise_emitters.h"
#include "kd_noise_named_pattern.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {
namespace {

#define YARBO_OCTAVE_PARAMETERS "NoiseData data, vec4 p, float octaves"

// clang-format off

// Ridges of a ridged multifractal of the position displaced by the noise at p, the maximum
// over one pass per octave, each pass 5 further along x. [0, 1].
#define YARBO_ZADA_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  YARBO_BUILT_IN_FBM_DATA                                                                      \
  "\tvec4 f = vec4(0.0, 0.0, 0.0, octaves);\n"                                                 \
  "\tf.y = SNoise4d" R "(data, p" REPEAT ");\n"                                                \
  "\tf.z = -f.y;\n"                                                                            \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tfloat r = RidgedMultifractal3d(data, fbmData, p.xyz + f.yzy, f.w, 0.25, 1.0);\n"        \
  "\t\tf.x = max(f.x, min(1.0, octaves) * clamp((pow(smoothstep(0.0, 0.25, abs(r)), 0.0740006) - 0.6) / 0.4, 0.0, 1.0));\n" \
  "\t\tp.x += 5.0;\n"                                                                          \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"

// Noise at the position displaced by an absolute turbulence of the position displaced by
// noise, the turbulence taken at a fifth of w. [0, 1].
#define YARBO_WAVY_TURBULENCE_BODY(R, REPEAT)                                                  \
  "{ \n"                                                                                       \
  "\tvec4 f = vec4(SNoise4d" R "(data, p" REPEAT "));\n"                                       \
  "\tf.xyz = 0.3 * f.xyz + p.xyz;\n"                                                           \
  "\tf.w = p.w * 0.2;\n"                                                                       \
  "\tf.x = Turbulence4dA" R "(data, f, octaves" REPEAT ");\n"                                  \
  "\tf.yz = f.xx;\n"                                                                           \
  "\tf.xyz += p.xyz;\n"                                                                        \
  "\tf.w = p.w;\n"                                                                             \
  "\tf.x = SNoise4d" R "(data, f" REPEAT ") * 0.5 + 0.5;\n"

// Noise at the position displaced by three independent noises. [0, 1].
#define YARBO_VL_BODY(R, REPEAT)                                                               \
  "{ \n"                                                                                       \
  "\tvec3 displace;\n"                                                                         \
  "\tdisplace.x = SNoise4d" R "(data, p + vec4(-2.0, 7.0, 8.0, 0.0)" REPEAT ");\n"             \
  "\tdisplace.y = SNoise4d" R "(data, p + vec4(13.0, -1.0, 4.0, 0.0)" REPEAT ");\n"            \
  "\tdisplace.z = SNoise4d" R "(data, p + vec4(17.0, 8.0, -4.0, 0.0)" REPEAT ");\n"            \
  "\tp.xyz += displace;\n"                                                                     \
  "\tdisplace.x = SNoise4d" R "(data, p" REPEAT ") * 0.5 + 0.5;\n"

// A displaced turbulence measured against the absolute turbulence f.x. Where f.x is 0 (no
// octaves, or a lattice point of every octave) the quotient has no value: the limit of the
// smoothstep as f.x falls to 0 stands for it, 1, 0 or 0.5 as f.y lies above, below or at 0.5
// (at 0.5 the quotient is 0.5 for every f.x). [0, 1].
#define YARBO_STUPL_BODY(R, REPEAT)                                                            \
  "{ \n"                                                                                       \
  "\tvec4 f = vec4(0.0, 0.0, 0.0, 0.0);\n"                                                     \
  "\tf.x = Turbulence4dA" R "(data, p, octaves" REPEAT ");\n"                                  \
  "\tf.y = SNoise4d" R "(data, p" REPEAT ");\n"                                                \
  "\tf.z = -f.y;\n"                                                                            \
  "\tf.y = clamp((Turbulence4d" R "(data, p + f.yzyw, octaves" REPEAT ") + 2.0) / 4.0, 0.0, 1.0);\n" \
  "\tif (f.x > 0.0)\n"                                                                         \
  "\t\tf.x = smoothstep(0.0, 1.0, (f.y - 0.5 + f.x) / (f.x + f.x));\n"                         \
  "\telse\n"                                                                                   \
  "\t\tf.x = (f.y > 0.5) ? 1.0 : ((f.y < 0.5) ? 0.0 : 0.5);\n"

// Thin ridges where one of several shifted noises nears 1, plus a faint turbulence in the
// line that ABSOLUTE changes. [0.0125, 1.0375].
#define YARBO_SEMA_BODY(A, R, REPEAT)                                                          \
  "{ \n"                                                                                       \
  "\tvec4 pa = vec4(21.0, 11.0, 13.0, 0.0);\n"                                                 \
  "\tvec2 f = vec2(0.0, 0.0);\n"                                                               \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tf.x = max(f.x, (1.0 - abs(SNoise4d" R "(data, p + pa" REPEAT "))) * min(1.0, octaves));\n" \
  "\t\tpa += vec4(21.0, 11.0, 13.0, 0.0);\n"                                                   \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\tf.x = smoothstep(0.875, 0.999, f.x);\n"                                                   \
  "\tp.xy = vec2(75.0, 1.0);\n"                                                                \
  "\tf.y = Turbulence4d" A R "(data, p + pa.xxxy, 1.0" REPEAT ");\n"
#define YARBO_SEMA_SIGNED_BODY(R, REPEAT) YARBO_SEMA_BODY("", R, REPEAT)
#define YARBO_SEMA_ABSOLUTE_BODY(R, REPEAT) YARBO_SEMA_BODY("A", R, REPEAT)

// A running blend of absolute turbulences at doubling frequencies, divided by the octave
// count and shaped. With no octaves nothing is summed and f.x stays 0. [0, 1].
#define YARBO_POXO_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  "\tvec2 f = vec2(0.0, octaves);\n"                                                           \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tf.x += abs(Turbulence4dA" R "(data, p, 3.0" REPEAT ") - f.x) * min(1.0, octaves) * 0.5;\n" \
  "\t\tp.xyz += p.xyz;\n"                                                                      \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\tif (f.y != 0.0)\n"                                                                        \
  "\t\tf.x /= f.y;\n"                                                                          \
  "\tf.x = clamp(pow(f.x, 0.7369656), 0.0, 1.0);\n"                                            \
  "\tf.x *= f.x * 2.0;\n"                                                                      \
  "\tf.x = clamp(f.x * 2.0, 0.0, 1.0);\n"

// The product of one crest factor per octave, each pass 20 further in x, y and z, times a
// fine absolute turbulence of the input position. [0, 1].
#define YARBO_PEZO_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  "\tvec4 f = vec4(1.0, p.xyz);\n"                                                             \
  "\tfloat o = octaves;\n"                                                                     \
  "\tp.xyz += 20.0;\n"                                                                         \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tf.x *= mix(1.0, smoothstep(0.6, 1.0, 1.0 - abs(SNoise4d" R "(data, p" REPEAT "))), min(1.0, octaves));\n" \
  "\t\tp.xyz += 20.0;\n"                                                                       \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\tp.xyz = f.yzw;\n"                                                                         \
  "\tf.x = (0.25 + 0.75 * f.x) * smoothstep(-1.5, 1.5, Turbulence4dA" R "(data, p * vec4(10.0, 10.0, 10.0, 1.0), o" REPEAT "));\n" \
  "\tf.x = smoothstep(0.0, 0.8, f.x);\n"

// A ridged multifractal of the displaced position measured against the half absolute
// turbulence f.x; where f.x is 0 the limit of the quotient's clamp as f.x falls to 0 stands
// for it, 1, 0 or 0.5 as f.y lies above, below or at 0.5. [0, 1].
#define YARBO_OBER_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  YARBO_BUILT_IN_FBM_DATA                                                                      \
  "\tvec3 f;\n"                                                                                \
  "\tf.x = Turbulence4dA" R "(data, p, octaves" REPEAT ") * 0.5;\n"                            \
  "\tf.y = SNoise4d" R "(data, p" REPEAT ");\n"                                                \
  "\tf.z = -f.y;\n"                                                                            \
  "\tf.y = RidgedMultifractal3d(data, fbmData, p.xyz + f.yzy, octaves, 0.25, 1.0);\n"          \
  "\tf.y = clamp((f.y + 0.5) / 1.1, 0.0, 1.0);\n"                                              \
  "\tif (f.x > 0.0)\n"                                                                         \
  "\t\tf.y = clamp((f.y - 0.5 + f.x) / (f.x + f.x), 0.0, 1.0);\n"                              \
  "\telse\n"                                                                                   \
  "\t\tf.y = (f.y > 0.5) ? 1.0 : ((f.y < 0.5) ? 0.0 : 0.5);\n"                                 \
  "\tf.x = smoothstep(0.4, 0.9, 1.0 - f.y);\n"

// The turbulence at the position displaced by half the turbulence, signed or, in the line
// that ABSOLUTE changes, absolute; its magnitude capped at 1. [0, 1].
#define YARBO_NUTOUS_BODY(A, R, REPEAT)                                                        \
  "{ \n"                                                                                       \
  "\tvec3 f;\n"                                                                                \
  "\tf.z = 0.0;\n"                                                                             \
  "\tf.x = Turbulence4d" R "(data, p, octaves" REPEAT ") * 0.5;\n"                             \
  "\tf.y = -f.x;\n"                                                                            \
  "\tf.x = Turbulence4d" A R "(data, p + f.xyxz, octaves" REPEAT ");\n"
#define YARBO_NUTOUS_SIGNED_BODY(R, REPEAT) YARBO_NUTOUS_BODY("", R, REPEAT)
#define YARBO_NUTOUS_ABSOLUTE_BODY(R, REPEAT) YARBO_NUTOUS_BODY("A", R, REPEAT)

// clang-format on

constexpr NamedNoise kZadaNoise = {YARBO_NAMED_NOISE_HEADERS("ZadaNoise", YARBO_OCTAVE_PARAMETERS),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_ZADA_BODY)};

constexpr NamedNoise kWavyTurbulenceNoise = {YARBO_NAMED_NOISE_HEADERS("WavyTurbulenceNoise", YARBO_OCTAVE_PARAMETERS),
                                             YARBO_NAMED_NOISE_BODIES(YARBO_WAVY_TURBULENCE_BODY)};

constexpr NamedNoise kVlNoise = {YARBO_NAMED_NOISE_HEADERS("VlNoise", "NoiseData data, vec4 p"),
                                 YARBO_NAMED_NOISE_BODIES(YARBO_VL_BODY),
                                 "\tdisplace.x = abs(2.0 * displace.x - 1.0);\n", "\treturn displace.x;\n}\n"};

constexpr NamedNoise kStuplNoise = {YARBO_NAMED_NOISE_HEADERS("StuplNoise", YARBO_OCTAVE_PARAMETERS),
                                    YARBO_NAMED_NOISE_BODIES(YARBO_STUPL_BODY)};

// No fold line: ABSOLUTE only changes the body's Turbulence4d call.
constexpr std::string_view kSemaEnding = "\tf.y = (f.y * .25 + .5) * .05;\n"
                                         "\tf.x = clamp((f.x - .95) * 20.0, 0.0, 1.0) + f.y;\n"
                                         "\treturn f.x;\n}\n";
constexpr NamedNoise kSemaNoise[] = {
  {YARBO_NAMED_NOISE_HEADERS("SemaNoise", YARBO_OCTAVE_PARAMETERS), YARBO_NAMED_NOISE_BODIES(YARBO_SEMA_SIGNED_BODY),
   "", kSemaEnding},
  {YARBO_NAMED_NOISE_HEADERS("SemaNoise", YARBO_OCTAVE_PARAMETERS), YARBO_NAMED_NOISE_BODIES(YARBO_SEMA_ABSOLUTE_BODY),
   "", kSemaEnding},
};

constexpr NamedNoise kPoxoNoise = {YARBO_NAMED_NOISE_HEADERS("PoxoNoise", YARBO_OCTAVE_PARAMETERS),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_POXO_BODY)};

constexpr NamedNoise kPezoNoise = {YARBO_NAMED_NOISE_HEADERS("PezoNoise", YARBO_OCTAVE_PARAMETERS),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_PEZO_BODY)};

constexpr NamedNoise kOberNoise = {YARBO_NAMED_NOISE_HEADERS("OberNoise", YARBO_OCTAVE_PARAMETERS),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_OBER_BODY)};

// No fold line: ABSOLUTE only changes the body's second Turbulence4d call.
constexpr std::string_view kNutousEnding = "\tf.x = min(abs(f.x), 1.0);\n\treturn f.x;\n}\n";
constexpr NamedNoise kNutousNoise[] = {
  {YARBO_NAMED_NOISE_HEADERS("NutousNoise", YARBO_OCTAVE_PARAMETERS),
   YARBO_NAMED_NOISE_BODIES(YARBO_NUTOUS_SIGNED_BODY), "", kNutousEnding},
  {YARBO_NAMED_NOISE_HEADERS("NutousNoise", YARBO_OCTAVE_PARAMETERS),
   YARBO_NAMED_NOISE_BODIES(YARBO_NUTOUS_ABSOLUTE_BODY), "", kNutousEnding},
};

#undef YARBO_OCTAVE_PARAMETERS
#undef YARBO_ZADA_BODY
#undef YARBO_WAVY_TURBULENCE_BODY
#undef YARBO_VL_BODY
#undef YARBO_STUPL_BODY
#undef YARBO_SEMA_BODY
#undef YARBO_SEMA_SIGNED_BODY
#undef YARBO_SEMA_ABSOLUTE_BODY
#undef YARBO_POXO_BODY
#undef YARBO_PEZO_BODY
#undef YARBO_OBER_BODY
#undef YARBO_NUTOUS_BODY
#undef YARBO_NUTOUS_SIGNED_BODY
#undef YARBO_NUTOUS_ABSOLUTE_BODY

constexpr Bool IsAbsolute(UInt32 flags)
{
  return (flags & KALEIDON_NOISE_FLAGS_ABSOLUTE) != 0;
}

} // namespace

void EmitZadaNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kZadaNoise, flags);
}

void EmitWavyTurbulenceNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kWavyTurbulenceNoise, flags);
}

void EmitVlNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kVlNoise, flags);
}

void EmitStuplNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kStuplNoise, flags);
}

void EmitSemaNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kSemaNoise[IsAbsolute(flags)], flags);
}

void EmitPoxoNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kPoxoNoise, flags);
}

void EmitPezoNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kPezoNoise, flags);
}

void EmitOberNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kOberNoise, flags);
}

void EmitNutousNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kNutousNoise[IsAbsolute(flags)], flags);
}

} // namespace yarbo
