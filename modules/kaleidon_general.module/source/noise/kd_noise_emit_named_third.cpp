// Named noises, third group: Cell, Buya, BlisteredTurbulence, Box.
//
// Bodies are macros of adjacent string literals whose four-dimensional calls take the REPEAT
// suffix and argument (see kd_noise_named_pattern.h). CellNoise is one whole text per class
// and REPEAT.
#include <string_view>

#include "kd_noise_emitters.h"
#include "kd_noise_glsl_piece.h"
#include "kd_noise_named_pattern.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {
namespace {

// clang-format off

// ---- CellNoise ------------------------------------------------------------------------------

// One value per unit cell of p.xyz + 0.000001 and p.w: |GetRandom| of the cell hashed from w
// to x, each step feeding the previous entry. [0, 1]; no A variant. `wrapW` is empty without
// REPEAT.
#define YARBO_CELL(header, wrapW, first, hashZ, hashY, hashX)                                  \
  header "\n"                                                                                  \
  "{ \n"                                                                                       \
  "\tp.xyz += vec3(0.000001); \n"                                                              \
  "\tivec4 i = ivec4(floor(p)); \n"                                                            \
  wrapW                                                                                        \
  first hashZ hashY hashX                                                                      \
  "\treturn abs(GetRandom(data, f).x);\n"                                                      \
  "}\n"

// The compatibility class hashes through the cell permutation, the other through the integer
// overloads of the lattice permutation, in every data mode.
#define YARBO_CELL_COMPATIBILITY(header, wrapW)                                                \
  YARBO_CELL(header, wrapW, "\tint f = GetPermutationCell(data, i.w);\n",                      \
             "\tf = GetPermutationCell(data, i.z, f); \n", "\tf = GetPermutationCell(data, i.y, f); \n", \
             "\tf = GetPermutationCell(data, i.x, f); \n")
#define YARBO_CELL_FUTURE(header, wrapW)                                                       \
  YARBO_CELL(header, wrapW, "\tint f = GetPermutation(data, i.w).x;\n",                        \
             "\tf = GetPermutation(data, i.z, f).x; \n", "\tf = GetPermutation(data, i.y, f).x; \n", \
             "\tf = GetPermutation(data, i.x, f).x; \n")

#define YARBO_CELL_HEADER "float CellNoise(NoiseData data, vec4 p)"
#define YARBO_CELL_R_HEADER "float CellNoiseR(NoiseData data, vec4 p, int repeat)"
#define YARBO_CELL_WRAP_W "\ti.w = i.w & repeat; \n"

// By `_compatibilityMode`, then by REPEAT.
constexpr std::string_view kCellNoise[2][2] = {
  {YARBO_CELL_FUTURE(YARBO_CELL_HEADER, ""), YARBO_CELL_FUTURE(YARBO_CELL_R_HEADER, YARBO_CELL_WRAP_W)},
  {YARBO_CELL_COMPATIBILITY(YARBO_CELL_HEADER, ""), YARBO_CELL_COMPATIBILITY(YARBO_CELL_R_HEADER, YARBO_CELL_WRAP_W)},
};

#undef YARBO_CELL_WRAP_W
#undef YARBO_CELL_R_HEADER
#undef YARBO_CELL_HEADER
#undef YARBO_CELL_FUTURE
#undef YARBO_CELL_COMPATIBILITY
#undef YARBO_CELL

// ---- BuyaNoise ------------------------------------------------------------------------------

// Fbm4d of the built-in fbm table (layer 0, component 2), halved, squared, divided by .35 and
// clamped. [0, 1]; 0 for octaves <= 0, so BuyaNoiseA gives 1 there.
#define YARBO_BUYA_BODY(R, REPEAT)                                                             \
  "{ \n"                                                                                       \
  YARBO_BUILT_IN_FBM_DATA                                                                      \
  "\tfloat f = Fbm4d" R "(data, fbmData, p, octaves" REPEAT ") * .5;\n"                        \
  "\tf = f * f / .35;\n"                                                                       \
  "\tf = clamp(f, 0.0, 1.0); \n"

constexpr NamedNoise kBuyaNoise = {YARBO_NAMED_NOISE_HEADERS("BuyaNoise", "NoiseData data, vec4 p, float octaves"),
                                   YARBO_NAMED_NOISE_BODIES(YARBO_BUYA_BODY), "\tf = abs(2.0 * f - 1.0);\n",
                                   "\treturn f;\n}\n"};

#undef YARBO_BUYA_BODY

// ---- BlisteredTurbulenceNoise ---------------------------------------------------------------

// Blisters of the turbulence t.y at p against the signed turbulence t.x at x, y and z scaled by
// .4, both mapped from [-1.5, 1.5] to [0, 1]; t.y is absolute in the A variants (A is "A"
// there). [0, 1].
#define YARBO_BLISTERED_BODY(A, R, REPEAT)                                                     \
  "{ \n"                                                                                       \
  "\tvec2 t;\n"                                                                                \
  "\tt.x = Turbulence4d" R "(data, p * vec4(.4, .4, .4, 1.0), octaves" REPEAT "); \n"          \
  "\tt.y = Turbulence4d" A R "(data, p, octaves" REPEAT "); \n"                                \
  "\tt = clamp((t + vec2(1.5)) / 3.0, 0.0, 1.0); \n"                                           \
  "\tt.y = clamp((t.y + t.x - .5) / (t.x + t.x), 0.0, 1.0);\n"

#define YARBO_BLISTERED_PLAIN(R, REPEAT) YARBO_BLISTERED_BODY("", R, REPEAT)
#define YARBO_BLISTERED_ABSOLUTE(R, REPEAT) YARBO_BLISTERED_BODY("A", R, REPEAT)

// By ABSOLUTE, which also chooses the t.y turbulence.
constexpr NamedNoise kBlisteredTurbulenceNoise[] = {
  {YARBO_NAMED_NOISE_HEADERS("BlisteredTurbulenceNoise", "NoiseData data, vec4 p, float octaves"),
   YARBO_NAMED_NOISE_BODIES(YARBO_BLISTERED_PLAIN), "", "\treturn t.y;\n}\n"},
  {YARBO_NAMED_NOISE_HEADERS("BlisteredTurbulenceNoise", "NoiseData data, vec4 p, float octaves"),
   YARBO_NAMED_NOISE_BODIES(YARBO_BLISTERED_ABSOLUTE), "\tt.y = abs(2.0 * t.y - 1.0); \n", "\treturn t.y;\n}\n"},
};

#undef YARBO_BLISTERED_ABSOLUTE
#undef YARBO_BLISTERED_PLAIN
#undef YARBO_BLISTERED_BODY

// ---- BoxNoise -------------------------------------------------------------------------------

// Noise at p displaced along each axis by the noise along that axis alone (and w), mapped to
// [0, 1].
#define YARBO_BOX_BODY(R, REPEAT)                                                              \
  "{ \n"                                                                                       \
  "\tvec3 offset;\n"                                                                           \
  "\toffset.x = SNoise4d" R "(data, vec4(p.x, 0.0, 0.0, p.w)" REPEAT "); \n"                   \
  "\toffset.y = SNoise4d" R "(data, vec4(0.0, p.y, 0.0, p.w)" REPEAT "); \n"                   \
  "\toffset.z = SNoise4d" R "(data, vec4(0.0, 0.0, p.z, p.w)" REPEAT "); \n"                   \
  "\tp.xyz += offset; \n"                                                                      \
  "\tfloat result = SNoise4d" R "(data, p" REPEAT ") * .5 + .5; \n"

constexpr NamedNoise kBoxNoise = {YARBO_NAMED_NOISE_HEADERS("BoxNoise", "NoiseData data, vec4 p"),
                                  YARBO_NAMED_NOISE_BODIES(YARBO_BOX_BODY),
                                  "\tresult = abs(2.0 * result - 1.0); \n", "\treturn result;\n}\n"};

#undef YARBO_BOX_BODY

// clang-format on

} // namespace

void EmitCellNoise(Bool compatibilityMode, CString& out, UInt32 flags)
{
  AppendGlslPiece(out, kCellNoise[compatibilityMode][(flags & KALEIDON_NOISE_FLAGS_REPEAT) != 0]);
}

void EmitBuyaNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kBuyaNoise, flags);
}

void EmitBlisteredTurbulenceNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kBlisteredTurbulenceNoise[(flags & KALEIDON_NOISE_FLAGS_ABSOLUTE) != 0], flags);
}

void EmitBoxNoise(Bool, CString& out, UInt32 flags)
{
  AppendNamedNoise(out, kBoxNoise, flags);
}

} // namespace yarbo
