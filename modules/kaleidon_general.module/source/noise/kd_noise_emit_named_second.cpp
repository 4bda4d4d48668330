// Named noises, second group: Naki, Mod, Luka, Hama, Fire, Fbm, DisplacedTurbulence, Dents,
// Cranal.
//
// Each body is written once as a macro of adjacent string literals whose four-dimensional
// calls take the REPEAT suffix and argument (see kd_noise_named_pattern.h); a class-dependent
// line is a further macro argument, so each definition lists the class lines side by side.
// ModNoise and Fire have no ABSOLUTE variant and are one fixed text per variant.
#include <string_view>

#include "kd_noise_emitters.h"
#include "kd_noise_glsl_piece.h"
#include "kd_noise_named_pattern.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {
namespace {

// clang-format off

#define YARBO_OCTAVE_PARAMETERS "NoiseData data, vec4 p, float octaves"

// The two definitions of a function with octaves, by `_compatibilityMode`: false, then true.
#define YARBO_BY_CLASS(name, FUTURE_BODY, COMPATIBILITY_BODY)                                  \
  {{YARBO_NAMED_NOISE_HEADERS(name, YARBO_OCTAVE_PARAMETERS), YARBO_NAMED_NOISE_BODIES(FUTURE_BODY)}, \
   {YARBO_NAMED_NOISE_HEADERS(name, YARBO_OCTAVE_PARAMETERS), YARBO_NAMED_NOISE_BODIES(COMPATIBILITY_BODY)}}

// ---- NakiNoise ------------------------------------------------------------------------------

// Half an absolute turbulence t and the noise n displaced by it, mapped to [0, 1], combined as
// ((n + smoothstep(.4, .6, t / 4 + .5)) / 2 - .4) / .6. [-1/4, 1]: it reaches slightly below
// 0, and NakiNoiseA, in [0, 3/2], slightly above 1.
#define YARBO_NAKI_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  "\tvec3 f;\n"                                                                                \
  "\tf.z = 0.0;\n"                                                                             \
  "\tf.x = Turbulence4dA" R "(data, p, octaves" REPEAT ") * .5;\n"                             \
  "\tf.y = SNoise4d" R "(data, p + f.xxxz" REPEAT ") * .5 + .5;\n"                             \
  "\tf.x = ((f.y + smoothstep(0.4, 0.6, f.x * .25 + .5)) * .5 - .4) / .6;\n"

constexpr NamedNoise kNakiNoise = {YARBO_NAMED_NOISE_HEADERS("NakiNoise", YARBO_OCTAVE_PARAMETERS),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_NAKI_BODY)};

#undef YARBO_NAKI_BODY

// ---- ModNoise -------------------------------------------------------------------------------

// Noise at the floor of x, y and z, mapped to [0, 1]; no A variant. By REPEAT.
constexpr std::string_view kModNoise[] = {
  "float ModNoise(NoiseData data, vec4 p)\n{ \n\tp.xyz = floor(p.xyz);\n\treturn SNoise4d(data, p) * .5 + .5;\n} \n",
  "float ModNoiseR(NoiseData data, vec4 p, int repeat)\n{ \n\tp.xyz = floor(p.xyz);\n"
  "\treturn SNoise4dR(data, p, repeat) * .5 + .5;\n} \n",
};

// ---- LukaNoise ------------------------------------------------------------------------------

// An absolute turbulence f.x blended with the absolute turbulence of the position displaced by
// noise; LukaNoiseA folds and returns f.y. Where f.x is 0 (no octaves, or a lattice point of
// every octave) the quotient has no value: its limit as f.x falls to 0, seen through the clamp
// that follows, stands for it, 1, 0 or 0.5 as f.y lies above, below or at 0.5. [0, 1].
#define YARBO_LUKA_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  "\tvec4 f = vec4(0.0);\n"                                                                    \
  "\tf.x = Turbulence4dA" R "(data, p, octaves" REPEAT ");\n"                                  \
  "\tf.y = SNoise4d" R "(data, p" REPEAT ") * .5;\n"                                           \
  "\tf.z = -f.y;\n"                                                                            \
  "\tf.y = Turbulence4dA" R "(data, p + f.yzyw, octaves" REPEAT ");\n"                         \
  "\tf.y = (f.y + 2.0) / 4.0;\n"                                                               \
  "\tif (f.x > 0.0)\n"                                                                         \
  "\t\tf.y = (f.y - .5 + f.x) / (f.x + f.x);\n"                                                \
  "\telse\n"                                                                                   \
  "\t\tf.y = (f.y > .5) ? 1.0 : ((f.y < .5) ? 0.0 : .5);\n"                                    \
  "\tf.y = clamp((f.y - .5) / .3, 0.0, 1.0);\n"

constexpr NamedNoise kLukaNoise = {YARBO_NAMED_NOISE_HEADERS("LukaNoise", YARBO_OCTAVE_PARAMETERS),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_LUKA_BODY), "\tf.y = abs(2.0 * f.y - 1.0); \n",
                                   "\treturn f.y;\n}\n"};

#undef YARBO_LUKA_BODY

// ---- HamaNoise ------------------------------------------------------------------------------

// 1 minus the highest ridge smoothstep(.65, 1, 1 - |noise|) over the octaves, each pass shifted
// 10 further in x, y and z. [0, 1].
#define YARBO_HAMA_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  "\tvec3 f = vec3(0.0, 10.0, 0.0);\n"                                                         \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tf.x = max(f.x, smoothstep(0.65, 1.0, 1.0 - abs(SNoise4d" R "(data, p + f.yyyz" REPEAT           \
  "))) * min(1.0, octaves));\n"                                                                \
  "\t\tf.y += 10.0;\n"                                                                         \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\tf.x = 1.0 - f.x;\n"

constexpr NamedNoise kHamaNoise = {YARBO_NAMED_NOISE_HEADERS("HamaNoise", YARBO_OCTAVE_PARAMETERS),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_HAMA_BODY)};

#undef YARBO_HAMA_BODY

// ---- Fire -----------------------------------------------------------------------------------

// Turbulence4d whose w does not double: r.x the sum, r.y the amplitude, r.z the current term.
// (-2, 2), 0 for octaves <= 0; no A variant.
#define YARBO_FIRE(header, R, REPEAT)                                                          \
  header "\n"                                                                                  \
  "{ \n"                                                                                       \
  "\tvec3 r = vec3(0.0, 1.0, 0.0);\n"                                                          \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tr.z = SNoise4d" R "(noiseData, p" REPEAT ") * r.y;\n"                                   \
  "\t\tr.z *= min(1.0, octaves);\n"                                                            \
  "\t\tr.x += r.z;\n"                                                                          \
  "\t\tr.y *= .5;\n"                                                                           \
  "\t\tp.xyz += p.xyz;\n"                                                                      \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\treturn r.x;\n"                                                                            \
  "}\n\n"

// By REPEAT.
constexpr std::string_view kFire[] = {
  YARBO_FIRE("float Fire(NoiseData noiseData, vec4 p, float octaves)", "", ""),
  YARBO_FIRE("float FireR(NoiseData noiseData, vec4 p, float octaves, int repeat)", "R", ", repeat"),
};

#undef YARBO_FIRE

// ---- Fbm ------------------------------------------------------------------------------------

// Fbm4d of the caller's table through smoothstep(-1.75, 1.75, .): r.x the sum, r.y the table's
// entry 0, the frequency factor; octave k is weighted by entry k. [0, 1].
#define YARBO_FBM_BODY(R, REPEAT, frequencyStep)                                               \
  "{ \n"                                                                                       \
  "\toctaves = min(octaves, MAXFBMOCTAVES); \n"                                                \
  "\tint fbmIndex = 0;\n"                                                                      \
  "\tvec2 r = vec2(0.0, GetFbm(noiseData, fbmData, fbmIndex));\n"                              \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tr.x += SNoise4d" R "(noiseData, p" REPEAT ") * GetFbm(noiseData, fbmData, ++fbmIndex) * min(1.0, octaves);\n" \
  "\t\toctaves--;\n"                                                                           \
  frequencyStep                                                                                \
  "\t}\n"                                                                                      \
  "\tr.x = smoothstep(-1.75, 1.75, r.x); \n"

// By REPEAT: FbmR doubles w where Fbm scales it like x, y and z.
#define YARBO_FBM_BODIES                                                                       \
  {YARBO_FBM_BODY("", "", "\t\tp *= r.y;\n"), YARBO_FBM_BODY("R", ", repeat", "\t\tp.xyz *= r.y;\n\t\tp.w += p.w; \n")}

#define YARBO_FBM_HEADERS YARBO_NAMED_NOISE_HEADERS("Fbm", "NoiseData noiseData, FbmData fbmData, vec4 p, float octaves")

// By ABSOLUTE, which folds in the return statement.
constexpr NamedNoise kFbm[] = {
  {YARBO_FBM_HEADERS, YARBO_FBM_BODIES, "", "\treturn r.x;\n} \n"},
  {YARBO_FBM_HEADERS, YARBO_FBM_BODIES, "", "\treturn abs(2.0 * r.x - 1.0);\n} \n"},
};

#undef YARBO_FBM_HEADERS
#undef YARBO_FBM_BODIES
#undef YARBO_FBM_BODY

// ---- DisplacedTurbulence --------------------------------------------------------------------

// The mean over the octaves of noise displaced by noise at p and 2 p, mapped to [0, 1]; below
// one octave the sum minus half the count plus .5. [0, 1] for octaves >= 0. `shift`, the
// class's step of p between octaves, ends without a line break.
#define YARBO_DISPLACED_TURBULENCE_BODY(R, REPEAT, shift)                                      \
  "{ \n"                                                                                       \
  "\tvec4 f = vec4(0.0);\n"                                                                    \
  "\tfloat o = octaves;\n"                                                                     \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tf.y = SNoise4d" R "(data, p" REPEAT ") + SNoise4d" R "(data, 2.0 * p" REPEAT ") * .5;\n" \
  "\t\tf.z = -f.y;\n"                                                                          \
  "\t\tf.x += (SNoise4d" R "(data, p + f.zyyw" REPEAT ") * .5 + .5) * min(1.0, octaves);\n"    \
  shift                                                                                        \
  "\n\t\toctaves--;\n\t}\n\tf.x = (o >= 1.0) ? (f.x / o) : (f.x - o * .5 + .5); \n"

#define YARBO_DISPLACED_TURBULENCE_COMPATIBILITY(R, REPEAT) YARBO_DISPLACED_TURBULENCE_BODY(R, REPEAT, "\t\tp.x += 5.0;")
#define YARBO_DISPLACED_TURBULENCE_FUTURE(R, REPEAT) YARBO_DISPLACED_TURBULENCE_BODY(R, REPEAT, "\t\tp.xyz += vec3(5.0);")

constexpr NamedNoise kDisplacedTurbulence[] = YARBO_BY_CLASS("DisplacedTurbulence", YARBO_DISPLACED_TURBULENCE_FUTURE,
                                                             YARBO_DISPLACED_TURBULENCE_COMPATIBILITY);

#undef YARBO_DISPLACED_TURBULENCE_FUTURE
#undef YARBO_DISPLACED_TURBULENCE_COMPATIBILITY
#undef YARBO_DISPLACED_TURBULENCE_BODY

// ---- DentsNoise -----------------------------------------------------------------------------

// The deepest dent min(|noise| / .65, 1) over the octaves, each pass shifted 1 further in x, y
// and z from the class's `start`, then scaled by its own clamp. [0, 1].
#define YARBO_DENTS_BODY(R, REPEAT, start)                                                     \
  "{\n"                                                                                        \
  start                                                                                        \
  "\n\twhile (octaves > 0.0) \t{\n"                                                            \
  "\t\tfloat n = abs(SNoise4d" R "(data, p + f.yyyz" REPEAT "));\n"                            \
  "\t\tn /= .65;\n"                                                                            \
  "\t\tn = min(n, 1.0);\n"                                                                     \
  "\t\tn *= min(1.0, octaves);\n"                                                              \
  "\t\tf.x = max(f.x, n);\n"                                                                   \
  "\t\tf.y += 1.0;\n"                                                                          \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\tf.x = clamp((f.x - .25) / .75, 0.0, 1.0) * f.x;\n"

#define YARBO_DENTS_COMPATIBILITY(R, REPEAT) YARBO_DENTS_BODY(R, REPEAT, "\tvec3 f = vec3(0.0, 2.0, 0.0);\n")
#define YARBO_DENTS_FUTURE(R, REPEAT) YARBO_DENTS_BODY(R, REPEAT, "\tvec3 f = vec3(0.0, 1.0, 0.0);\n")

constexpr NamedNoise kDentsNoise[] = YARBO_BY_CLASS("DentsNoise", YARBO_DENTS_FUTURE,
                                                    YARBO_DENTS_COMPATIBILITY);

#undef YARBO_DENTS_FUTURE
#undef YARBO_DENTS_COMPATIBILITY
#undef YARBO_DENTS_BODY

// ---- CranalNoise ----------------------------------------------------------------------------

// The mean over the octaves of |noise|^exponent, with the class's exponent and step of p. [0, 1].
// At octaves 0 there is nothing to average: f.x stays 0 instead of becoming 0 / 0.
#define YARBO_CRANAL_BODY(R, REPEAT, exponent, shift)                                          \
  "{ \n"                                                                                       \
  exponent                                                                                     \
  "\tvec2 f = vec2(0.0, octaves);\n"                                                           \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  "\t\tf.x += pow(abs(SNoise4d" R "(data, p" REPEAT ")), exponent) * min(1.0, octaves);\n"     \
  shift                                                                                        \
  "\t\toctaves--;\n"                                                                           \
  "}\nif (f.y != 0.0) f.x /= f.y;\n"

#define YARBO_CRANAL_COMPATIBILITY(R, REPEAT)                                                  \
  YARBO_CRANAL_BODY(R, REPEAT, "\tconst float exponent = 0.3219281; \n", "\t\tp.x += 3.0;\n")
#define YARBO_CRANAL_FUTURE(R, REPEAT)                                                         \
  YARBO_CRANAL_BODY(R, REPEAT, "\tconst float exponent = 0.333333333; \n", "\t\tp.xyz += vec3(3.0);\n")

constexpr NamedNoise kCranalNoise[] = YARBO_BY_CLASS("CranalNoise", YARBO_CRANAL_FUTURE,
                                                     YARBO_CRANAL_COMPATIBILITY);

#undef YARBO_CRANAL_FUTURE
#undef YARBO_CRANAL_COMPATIBILITY
#undef YARBO_CRANAL_BODY

#undef YARBO_BY_CLASS
#undef YARBO_OCTAVE_PARAMETERS

// clang-format on

constexpr UInt32 kAbsolute = KALEIDON_NOISE_FLAGS_ABSOLUTE;
constexpr UInt32 kRepeat = KALEIDON_NOISE_FLAGS_REPEAT;

} // namespace

void EmitNakiNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kNakiNoise, flags);
}

void EmitModNoise(Bool, CString& out, UInt32 flags)
{
  AppendGlslPiece(out, kModNoise[(flags & kRepeat) != 0]);
}

void EmitLukaNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kLukaNoise, flags);
}

void EmitHamaNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kHamaNoise, flags);
}

void EmitFire(Bool, CString& out, UInt32 flags)
{
  AppendGlslPiece(out, kFire[(flags & kRepeat) != 0]);
}

void EmitFbm(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kFbm[(flags & kAbsolute) != 0], flags);
}

void EmitDisplacedTurbulence(Bool compatibilityMode, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kDisplacedTurbulence[compatibilityMode], flags);
}

void EmitDentsNoise(Bool compatibilityMode, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kDentsNoise[compatibilityMode], flags);
}

void EmitCranalNoise(Bool compatibilityMode, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kCranalNoise[compatibilityMode], flags);
}

} // namespace yarbo
