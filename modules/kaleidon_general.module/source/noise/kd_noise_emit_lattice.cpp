// The lattice gradient noises SNoise3d, SNoise4d and SNoise4dR, in the integer and the float
// data form.
//
// Both forms compute one function: the integer form indexes the tables with whole texel
// indices, the float form with indices scaled by invNoiseMapWidth (the scaling of the
// permutation entries that the texture holds in the float modes). Corner lines are
//   \t<acc> = dot(<offset vector>, GetGradient3D(data, gradientOffset + <pair component>)); \n
// (GetGradient4D in four dimensions, one more tab in the upper w plane).
#include <string_view>

#include "kd_noise_data_mode.h"
#include "kd_noise_emitters.h"
#include "kd_noise_glsl_piece.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {
namespace {

// ---- SNoise3d -------------------------------------------------------------------------------

struct LatticeSetup3d
{
  std::string_view cell;
  std::string_view positionInCell;
  std::string_view pairs[3]; // AB of x, AAAB and BABB of y under the lower and upper x
  std::string_view gradientOffset;
  std::string_view nextZPlane;
};

constexpr LatticeSetup3d kIntegerSetup3d = {
  "\tivec3 i = ivec3(floor(p)); \n",
  "\tp = fract(p); \n",
  {"\tivec2 AB = GetPermutation(data, i.x); \n", "\tivec2 AAAB = GetPermutation(data, i.y, AB.x); \n",
   "\tivec2 BABB = GetPermutation(data, i.y, AB.y); \n"},
  "\tint gradientOffset = i.z; \n",
  "\tgradientOffset++; \n",
};

constexpr LatticeSetup3d kFloatSetup3d = {
  "\tvec3 i = floor(p); \n",
  "\tp -= i; \n",
  {"\tvec2 AB = GetPermutation(data, i.x); \n", "\tvec2 AAAB = GetPermutation(data, i.y, AB.x); \n",
   "\tvec2 BABB = GetPermutation(data, i.y, AB.y); \n"},
  "\tfloat gradientOffset = i.z * invNoiseMapWidth; \n",
  "\tgradientOffset += invNoiseMapWidth; \n",
};

// The fade weights: 3t^2 - 2t^3 (one line) or 6t^5 - 15t^4 + 10t^3 (two lines).
struct Fade
{
  std::string_view lines[2];
};
constexpr Fade kCubicFade3d = {{"\tvec3 sss = p * p * (vec3(3.0) - 2.0 * p); \n", ""}};
constexpr Fade kQuinticFade3d = {
  {"\tvec3 sss = p * p; \n", "\tsss = sss * p * (p * (p * vec3(6.0) - vec3(15.0)) + vec3(10.0)); \n"}};

constexpr std::string_view kCornersLowerZ3d[] = {
  "\tx.x = dot(p, GetGradient3D(data, gradientOffset + AAAB.x)); \n",
  "\ty.x = dot(vec3(m.x, p.y, p.z), GetGradient3D(data, gradientOffset + BABB.x)); \n",
  "\tx.y = dot(vec3(p.x, m.y, p.z), GetGradient3D(data, gradientOffset + AAAB.y)); \n",
  "\ty.y = dot(vec3(m.x, m.y, p.z), GetGradient3D(data, gradientOffset + BABB.y)); \n",
};
constexpr std::string_view kCornersUpperZ3d[] = {
  "\tx.z = dot(vec3(p.x, p.y, m.z), GetGradient3D(data, gradientOffset + AAAB.x)); \n",
  "\ty.z = dot(vec3(m.x, p.y, m.z), GetGradient3D(data, gradientOffset + BABB.x)); \n",
  "\tx.w = dot(vec3(p.x, m.y, m.z), GetGradient3D(data, gradientOffset + AAAB.y)); \n",
  "\ty.w = dot(m, GetGradient3D(data, gradientOffset + BABB.y)); \n",
};

// ---- SNoise4d and SNoise4dR -----------------------------------------------------------------

struct LatticeSetup4d
{
  std::string_view opening[2]; // the brace, the offset of x, y and z, and the cell
  std::string_view wrapW;      // REPEAT only
  // The integer form wraps the cell before the fraction, which fract(p) does not read; the
  // float form takes the fraction `p -= i` from the cell before it is wrapped, or w would
  // leave [0, 1) outside the first period.
  Bool wrapBeforeFraction;
  std::string_view positionInCell;
  std::string_view pairs[7];
  std::string_view gradientOffset;
  std::string_view nextWPlane;
  // REPEAT only: the upper plane's index, wrapped like the lower plane's.
  std::string_view wrapNextWPlane;
};

constexpr LatticeSetup4d kIntegerSetup4d = {
  {"{\n\tp.xyz += vec3(ARTIFACT_OFFSET); \n\tivec4 i = ivec4(floor(p)); \n", ""},
  "\ti.w &= repeat; \n",
  true,
  "\tp = fract(p); \n",
  {"\tivec2 AB = GetPermutation(data, i.x); \n", "\tivec2 AAAB = GetPermutation(data, i.y, AB.x); \n",
   "\tivec2 BABB = GetPermutation(data, i.y, AB.y); \n", "\tivec2 AAAAAB = GetPermutation(data, i.z, AAAB.x); \n",
   "\tivec2 ABAABB = GetPermutation(data, i.z, AAAB.y); \n", "\tivec2 BAABAB = GetPermutation(data, i.z, BABB.x); \n",
   "\tivec2 BBABBB = GetPermutation(data, i.z, BABB.y); \n"},
  "\tint gradientOffset = i.w; \n",
  "\t\tgradientOffset++; \n",
  "\t\tgradientOffset &= repeat; \n",
};

constexpr LatticeSetup4d kFloatSetup4d = {
  {"{\n", "\tp.xyz += vec3(ARTIFACT_OFFSET); \n\tvec4 i = floor(p); \n"},
  "\ti.w = float(int(i.w) & repeat); \n",
  false,
  "\tp -= i; \n",
  {"\tvec2 AB = GetPermutation(data, i.x); \n", "\tvec2 AAAB = GetPermutation(data, i.y, AB.x); \n",
   "\tvec2 BABB = GetPermutation(data, i.y, AB.y); \n", "\tvec2 AAAAAB = GetPermutation(data, i.z, AAAB.x); \n",
   "\tvec2 ABAABB = GetPermutation(data, i.z, AAAB.y); \n", "\tvec2 BAABAB = GetPermutation(data, i.z, BABB.x); \n",
   "\tvec2 BBABBB = GetPermutation(data, i.z, BABB.y); \n"},
  "\tfloat gradientOffset = i.w * invNoiseMapWidth; \n",
  "\t\tgradientOffset += invNoiseMapWidth; \n",
  "\t\tgradientOffset = float(int(round(gradientOffset / invNoiseMapWidth)) & repeat) * invNoiseMapWidth; \n",
};

constexpr Fade kCubicFade4d = {{"\tvec4 sss = p * p * (vec4(3.0) - 2.0 * p); \n", ""}};
constexpr Fade kQuinticFade4d = {
  {"\tvec4 sss = p * p; \n", "\tsss = sss * p * (p * (p * vec4(6.0) - vec4(15.0)) + vec4(10.0)); \n"}};

// The eight corners of one w plane and their interpolation down to `plane`, indented by T.
#define YARBO_SNOISE4D_PLANE(T, plane)                                                                                 \
  T "x.x = dot(p, GetGradient4D(data, gradientOffset + AAAAAB.x)); \n",                                                \
    T "y.x = dot(vec4(m.x, p.y, p.z, p.w), GetGradient4D(data, gradientOffset + BAABAB.x)); \n",                       \
    T "x.y = dot(vec4(p.x, m.y, p.z, p.w), GetGradient4D(data, gradientOffset + ABAABB.x)); \n",                       \
    T "y.y = dot(vec4(m.x, m.y, p.z, p.w), GetGradient4D(data, gradientOffset + BBABBB.x)); \n",                       \
    T "x.z = dot(vec4(p.x, p.y, m.z, p.w), GetGradient4D(data, gradientOffset + AAAAAB.y)); \n",                       \
    T "y.z = dot(vec4(m.x, p.y, m.z, p.w), GetGradient4D(data, gradientOffset + BAABAB.y)); \n",                       \
    T "x.w = dot(vec4(p.x, m.y, m.z, p.w), GetGradient4D(data, gradientOffset + ABAABB.y)); \n",                       \
    T "y.w = dot(vec4(m.x, m.y, m.z, p.w), GetGradient4D(data, gradientOffset + BBABBB.y)); \n",                       \
    T "x = mix(x, y, sss.x); \n", T "x.xy = mix(x.xz, x.yw, sss.y); \n", T plane " = mix(x.x, x.y, sss.z); \n"

constexpr std::string_view kLowerWPlane[] = {YARBO_SNOISE4D_PLANE("\t", "ee")};
constexpr std::string_view kUpperWPlane[] = {YARBO_SNOISE4D_PLANE("\t\t", "ff")};

#undef YARBO_SNOISE4D_PLANE

} // namespace

void EmitSNoise3d(Bool compatibilityMode, CString& out, UInt32 noiseDataMode)
{
  // What the class and the data form choose.
  const LatticeSetup3d& setup = IsIntegerNoiseDataMode(noiseDataMode) ? kIntegerSetup3d : kFloatSetup3d;
  const std::string_view offset =
    compatibilityMode ? "\tp.x += ARTIFACT_OFFSET; \n" : "\tp += vec3(ARTIFACT_OFFSET); \n";
  const Fade& fade = compatibilityMode ? kCubicFade3d : kQuinticFade3d;

  AppendGlslPiece(out, "float SNoise3d(NoiseData data, vec3 p)\n{\n");
  AppendGlslPiece(out, offset);
  AppendGlslPiece(out, setup.cell);
  AppendGlslPiece(out, setup.positionInCell);
  AppendGlslPieces(out, setup.pairs);
  AppendGlslPiece(out, setup.gradientOffset);
  AppendGlslPieces(out, fade.lines);
  AppendGlslPiece(out, "\tvec3 m = p - vec3(1.0); \n");
  AppendGlslPiece(out, "\tvec4 x, y; \n");
  AppendGlslPieces(out, kCornersLowerZ3d);
  AppendGlslPiece(out, setup.nextZPlane);
  AppendGlslPieces(out, kCornersUpperZ3d);
  AppendGlslPiece(out, "\tx = mix(x, y, sss.x); \n");
  AppendGlslPiece(out, "\tx.xy = mix(x.xz, x.yw, sss.y); \n");
  AppendGlslPiece(out, "\tx.x = mix(x.x, x.y, sss.z); \n");
  AppendGlslPiece(out, "\treturn clamp(x.x, -1.0, 1.0); \n}\n");
}

void EmitSNoise4d(Bool compatibilityMode, CString& out, UInt32 noiseDataMode, UInt32 flags)
{
  // What the class, the data form and REPEAT choose. The float form always fades with the
  // quintic: the class only changes the integer form.
  const Bool integer = IsIntegerNoiseDataMode(noiseDataMode);
  const Bool repeat = (flags & KALEIDON_NOISE_FLAGS_REPEAT) != 0;
  const LatticeSetup4d& setup = integer ? kIntegerSetup4d : kFloatSetup4d;
  const Fade& fade = integer && compatibilityMode ? kCubicFade4d : kQuinticFade4d;
  const std::string_view header =
    repeat ? "float SNoise4dR(NoiseData data, vec4 p, int repeat)\n" : "float SNoise4d(NoiseData data, vec4 p)\n";
  const std::string_view wrapW = repeat ? setup.wrapW : "";
  const std::string_view wrapNextWPlane = repeat ? setup.wrapNextWPlane : "";

  AppendGlslPiece(out, header);
  AppendGlslPieces(out, setup.opening);
  AppendGlslPiece(out, setup.wrapBeforeFraction ? wrapW : "");
  AppendGlslPiece(out, setup.positionInCell);
  AppendGlslPiece(out, setup.wrapBeforeFraction ? "" : wrapW);
  AppendGlslPieces(out, setup.pairs);
  AppendGlslPiece(out, setup.gradientOffset);
  AppendGlslPieces(out, fade.lines);
  AppendGlslPiece(out, "\tvec3 m = p.xyz - vec3(1.0); \n");
  AppendGlslPiece(out, "\tvec4 x, y; \n");
  AppendGlslPiece(out, "\tfloat ee, ff; \n");
  AppendGlslPieces(out, kLowerWPlane);
  // The upper plane only where it has weight; sss.w is the fade of w before the decrement.
  AppendGlslPiece(out, "\tif (p.w != 0.0) \n");
  AppendGlslPiece(out, "\t{ \n");
  AppendGlslPiece(out, "\t\tp.w -= 1.0; \n");
  AppendGlslPiece(out, setup.nextWPlane);
  AppendGlslPiece(out, wrapNextWPlane);
  AppendGlslPieces(out, kUpperWPlane);
  AppendGlslPiece(out, "\t\tee = mix(ee, ff, sss.w); \n");
  AppendGlslPiece(out, "\t} \n");
  AppendGlslPiece(out, "\treturn clamp(ee, -1.0, 1.0); \n}\n");
}

} // namespace yarbo
