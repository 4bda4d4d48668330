// Turbulence, fBm and ridged multifractal sums of the lattice noises, and the fixed Fbm3d.
//
// Each definition is one literal. A body shape is written once, as a macro of adjacent
// string literals, and each variant supplies its header and its noise line, so the variants
// visibly differ only there. None of the texts depends on the class.
#include <string_view>

#include "kd_noise_emitters.h"
#include "kd_noise_glsl_piece.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {
namespace {

// The tables below use the flag bits directly as subscripts, so their order depends on the bit
// values. ABSOLUTE has to be 1, because `kTurbulence3d` has just two entries and is indexed with
// the masked bit as it stands.
constexpr UInt32 kAbsolute = KALEIDON_NOISE_FLAGS_ABSOLUTE;
// REPEAT has to be 2 for `kTurbulence4d`, whose order is plain, A, R, AR. Tables that vary by
// REPEAT alone have two entries, so there the bit is first reduced to 0 or 1.
constexpr UInt32 kRepeat = KALEIDON_NOISE_FLAGS_REPEAT;

// r.x the sum, r.y the amplitude, r.z the current term; p doubles per octave, w included.
// clang-format off
#define YARBO_TURBULENCE(header, sample)                                                       \
  header "\n"                                                                                  \
  "{\n"                                                                                        \
  "\tvec3 r = vec3(0.0, 1.0, 0.0);\n"                                                          \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  sample                                                                                       \
  "\t\tr.z *= min(1.0, octaves);\n"                                                            \
  "\t\tr.x += r.z;\n"                                                                          \
  "\t\tr.y *= .5;\n"                                                                           \
  "\t\tp += p;\n"                                                                              \
  "\t\toctaves--;\n"                                                                           \
  "\t}\n"                                                                                      \
  "\treturn r.x;\n"                                                                            \
  "}\n"
// clang-format on

// Indexed by the flags' ABSOLUTE and REPEAT bits.
constexpr std::string_view kTurbulence4d[] = {
  YARBO_TURBULENCE("float Turbulence4d(NoiseData data, vec4 p, float octaves)", "\t\tr.z = SNoise4d(data, p) * r.y;\n"),
  YARBO_TURBULENCE("float Turbulence4dA(NoiseData data, vec4 p, float octaves)",
                   "\t\tr.z = abs(SNoise4d(data, p)) * r.y;\n"),
  YARBO_TURBULENCE("float Turbulence4dR(NoiseData data, vec4 p, float octaves, int repeat)",
                   "\t\tr.z = SNoise4dR(data, p, repeat) * r.y;\n"),
  YARBO_TURBULENCE("float Turbulence4dAR(NoiseData data, vec4 p, float octaves, int repeat)",
                   "\t\tr.z = abs(SNoise4dR(data, p, repeat)) * r.y;\n"),
};

constexpr std::string_view kTurbulence3d[] = {
  YARBO_TURBULENCE("float Turbulence3d(NoiseData data, vec3 p, float octaves)", "\t\tr.z = SNoise3d(data, p) * r.y;\n"),
  YARBO_TURBULENCE("float Turbulence3dA(NoiseData data, vec3 p, float octaves)",
                   "\t\tr.z = abs(SNoise3d(data, p)) * r.y;\n"),
};

#undef YARBO_TURBULENCE

// r.x the sum, r.y the lacunarity (entry 0 of the table); octave k is weighted by entry k.
// clang-format off
#define YARBO_FBM(header, sample, frequencyStep)                                               \
  header "\n"                                                                                  \
  "{\n"                                                                                        \
  "\toctaves = min(octaves, MAXFBMOCTAVES); \n"                                                \
  "\tint fbmIndex = 0;\n"                                                                      \
  "\tvec2 r = vec2(0.0, GetFbm(noiseData, fbmData, fbmIndex));\n"                              \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  sample                                                                                       \
  "\t\toctaves--;\n"                                                                           \
  frequencyStep                                                                                \
  "\t}\n"                                                                                      \
  "\treturn r.x;\n"                                                                            \
  "}\n"
// clang-format on

// Indexed by the flags' REPEAT bit.
constexpr std::string_view kFbm4d[] = {
  YARBO_FBM("float Fbm4d(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves)",
            "\t\tr.x += SNoise4d(noiseData, p) * GetFbm(noiseData, fbmData, ++fbmIndex) * min(1.0, octaves);\n",
            "\t\tp *= r.y;\n"),
  YARBO_FBM(
    "float Fbm4dR(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, int repeat)",
    "\t\tr.x += SNoise4dR(noiseData, p, repeat) * GetFbm(noiseData, fbmData, ++fbmIndex) * min(1.0, octaves);\n",
    "\t\tp.xyz *= r.y;\n"
    "\t\tp.w += p.w; \n"),
};

// The pre-increment makes the first octave read entry 1, because entry 0 holds the lacunarity and
// is no weight. With octaves = 2.5 and a larger MAXFBMOCTAVES, entries 1, 2 and 3 are read and the
// last one counts half. The clamp at the top keeps a large octave count from running the index
// further along the table. All three coordinates scale by the lacunarity; only Fbm4dR treats one
// apart, doubling w so that its wrapped period still fits a whole number of times.
constexpr std::string_view kFbm3d =
  YARBO_FBM("float Fbm3d(NoiseData noiseData, FbmData fbmData, vec3 p, float octaves)",
            "\t\tr.x += SNoise3d(noiseData, p) * GetFbm(noiseData, fbmData, ++fbmIndex) * min(1.0, octaves);\n",
            "\t\tp *= r.y;\n");

#undef YARBO_FBM

// r.x the signal, r.y the lacunarity; f.x the sum, f.y the weight of the next octave. Not
// bounded by MAXFBMOCTAVES.
// clang-format off
#define YARBO_RIDGED(header, sample)                                                           \
  header "\n"                                                                                  \
  "{\n"                                                                                        \
  "\tint fbmIndex = 0;\n"                                                                      \
  "\tvec2 r = vec2(0.0, GetFbm(noiseData, fbmData, fbmIndex));\n"                              \
  "\tvec2 f = vec2(0.0, 1.0);\n"                                                               \
  "\twhile (octaves > 0.0)\n"                                                                  \
  "\t{\n"                                                                                      \
  sample                                                                                       \
  "\t\tr.x = offset - r.x;\n"                                                                  \
  "\t\tr.x *= r.x * min(1.0, octaves) * f.y;\n"                                                \
  "\t\tf.y = clamp(r.x * threshold, 0.0, 1.0);\n"                                              \
  "\t\tf.x += r.x * GetFbm(noiseData, fbmData, ++fbmIndex);\n"                                 \
  "\t\toctaves--;\n"                                                                           \
  "\t\tp *= r.y;\n"                                                                            \
  "\t}\n"                                                                                      \
  "\treturn f.x;\n"                                                                            \
  "}\n"
// clang-format on

// Indexed by the flags' REPEAT bit.
constexpr std::string_view kRidgedMultifractal4d[] = {
  YARBO_RIDGED("float RidgedMultifractal4d(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, float offset, "
               "float threshold)",
               "\t\tr.x = abs(SNoise4d(noiseData, p));\n"),
  YARBO_RIDGED("float RidgedMultifractal4dR(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, float offset, "
               "float threshold, int repeat)",
               "\t\tr.x = abs(SNoise4dR(noiseData, p, repeat));\n"),
};

// Each octave's weight comes from the signal before it, so the order of the lines matters: `f.y`
// is used in the product first and only then replaced. With offset 0.25 and threshold 1.0, as
// ZadaNoise and OberNoise pass them, a noise of 0.05 gives 0.25 - 0.05 = 0.2, squared 0.04. That
// is added times table entry 1, and the next octave is weighted by 0.04. A noise magnitude equal
// to the offset gives a signal of 0, which silences all later octaves at that point.
constexpr std::string_view kRidgedMultifractal3d =
  YARBO_RIDGED("float RidgedMultifractal3d(NoiseData noiseData, FbmData fbmData, vec3 p, float octaves, float offset, "
               "float threshold)",
               "\t\tr.x = abs(SNoise3d(noiseData, p));\n");

#undef YARBO_RIDGED

} // namespace

// Writes one variant per call. The GLSL calls SNoise4d, or SNoise4dR with REPEAT, so EmitSNoise4d
// must have written the matching form earlier in the shader: GLSL needs a function declared before
// its use. The unnamed Bool is the class's mode, which changes nothing here.
void EmitTurbulence4d(Bool, CString& out, UInt32 flags)
{
  // The mask drops unrelated flag bits and keeps the subscript within 0 to 3; both bits set give
  // 3, Turbulence4dAR.
  AppendGlslPiece(out, kTurbulence4d[flags & (kAbsolute | kRepeat)]);
}

// Its GLSL depends on SNoise3d in the same way.
void EmitTurbulence3d(Bool, CString& out, UInt32 flags)
{
  // REPEAT is masked off rather than refused, so ABSOLUTE with REPEAT still selects Turbulence3dA.
  AppendGlslPiece(out, kTurbulence3d[flags & kAbsolute]);
}

// Besides the noise, the GLSL needs GetFbm, the FbmData type and MAXFBMOCTAVES defined ahead of
// it.
void EmitFbm4d(Bool, CString& out, UInt32 flags)
{
  // The comparison turns the bit into 0 or 1; the raw REPEAT bit would index past the two entries.
  // ABSOLUTE has no variant here and is ignored.
  AppendGlslPiece(out, kFbm4d[(flags & kRepeat) != 0]);
}

// ABSOLUTE makes no difference, since both bodies already take the magnitude of the noise.
void EmitRidgedMultifractal4d(Bool, CString& out, UInt32 flags)
{
  // Picks the R form for REPEAT, whose extra `repeat` argument comes last, after `threshold`.
  AppendGlslPiece(out, kRidgedMultifractal4d[(flags & kRepeat) != 0]);
}

// Takes no flags because there is a single form. The REPEAT bodies of ZadaNoise and OberNoise call
// it too, so they need this text as well as the four-dimensional functions.
void EmitRidgedMultifractal3d(Bool, CString& out)
{
  // The text is fixed, so every call appends the same definition.
  AppendGlslPiece(out, kRidgedMultifractal3d);
}

// Needs SNoise3d and GetFbm earlier in the shader. Neither the class nor any flag reaches it, so
// it takes only the output string.
void EmitFbm3d(CString& out)
{
  AppendGlslPiece(out, kFbm3d);
}

} // namespace yarbo
