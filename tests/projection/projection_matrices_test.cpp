// The default projection's matrices and clip-space mapping: the worked examples, the zero
// rules, the origin and depth-range tests and their order, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "projection/kd_projection_matrices.h"
#include "tests/projection/projection_cases.h"

namespace yarbo::testing {
namespace {

// Stands in the expected matrices and out vectors for a product that overflowed.
constexpr Float64 kInf = std::numeric_limits<Float64>::infinity();
// Expected where the remap's full product multiplies an infinite element by 0, as 0 * infinity is
// NaN. NaN is unequal to itself, so a plain == on the elements would reject the case that expects
// it.
constexpr Float64 kNaN = std::numeric_limits<Float64>::quiet_NaN();
// 2^600: a near distance whose f * 2n overflows while every factor stays exact.
const Float64 kHuge = std::ldexp(1.0, 600);

// Names a builder so that one table or loop can drive them all through `Build`. A new enumerator
// needs its own case in that switch, which has no default.
enum class Builder
{
  FrustumRHS,
  FrustumLHS,
  PerspectiveRHS,
  PerspectiveLHS,
  PerspectiveFov90,
  ParallelRHS,
  ParallelLHS,
};

// The builder's arguments in its order: six bounds (l, r, b, t, n, f), four for the perspective
// forms (fovY, aspect, n, f), three for the 90-degree form (aspect, n, f).
Matrix4d Build(Builder builder, const DefaultProjectionImpl& p, UInt32 target, const Float64 (&a)[6], Vector4d* out)
{
  // Brace initialisation from the raw integer lets a case pass a target that has no enumerator,
  // such as 2 or 0xFFFFFFFF.
  const KALEIDON_PROJECTION_TARGET t{target};
  switch (builder)
  {
  case Builder::FrustumRHS:
    return MatrixFrustumRHS(p, t, a[0], a[1], a[2], a[3], a[4], a[5], out);
  case Builder::FrustumLHS:
    return MatrixFrustumLHS(p, t, a[0], a[1], a[2], a[3], a[4], a[5], out);
  case Builder::PerspectiveRHS:
    return MatrixPerspectiveRHS(p, t, a[0], a[1], a[2], a[3], out);
  case Builder::PerspectiveLHS:
    return MatrixPerspectiveLHS(p, t, a[0], a[1], a[2], a[3], out);
  case Builder::PerspectiveFov90:
    return MatrixPerspectiveRHSFov90Deg(p, t, a[0], a[1], a[2], out);
  case Builder::ParallelRHS:
    return MatrixParallelProjectionRHS(p, t, a[0], a[1], a[2], a[3], a[4], a[5], out);
  case Builder::ParallelLHS:
    return MatrixParallelProjectionLHS(p, t, a[0], a[1], a[2], a[3], a[4], a[5], out);
  }
  // Reached only when `builder` holds none of the enumerators, since each case above returns.
  return Matrix4d{};
}

// One row of the matrix table. The rows are positional aggregates, so reordering these fields
// means reordering every row.
struct MatrixCase
{
  const char* _what;
  Builder _builder;
  DefaultProjectionImpl _conventions;
  // Kept as a raw integer, not the enum, so that rows can hold values outside the named targets.
  UInt32 _target;
  // In the order `Build` reads them for the row's builder. A row that lists fewer than six leaves
  // the rest 0, and `Build` doesn't read those.
  Float64 _args[6];
  // Column-major, so m[12] to m[14] hold the translation of a parallel matrix and m[11] is the w
  // row's -1 of a frustum.
  Matrix4d _expected;
  Vector4d _out;
};

// These conventions and the shared matrices below are copied into the tables while the file's
// statics are initialised, which runs in order of definition. They must stay above the tables.
const DefaultProjectionImpl kDefaults = Conventions();
// The arguments are the screen origin, the screen depth range, the texture origin and the texture
// depth range. Depth range 0 is the one value that makes the builders remap z to [0, 1]; 1, 2 and
// 0xFFFFFFFF leave it alone.
const DefaultProjectionImpl kZeroToOne = Conventions(0, 0);
const DefaultProjectionImpl kUpperLeft = Conventions(1);

// For aspect 2, n = 1, f = 3: m[0] = 1 / 2, m[10] = (n + f) / (n - f) = 4 / -2 = -2 and m[14] =
// 2nf / (n - f) = 6 / -2 = -3. The 90-degree form has exactly 1 in m[5], while the general form
// goes through tan(M_PI / 4), which may round; its aspect 0 row therefore spells out the quotient.
const Matrix4d kFov90 = MatrixWith({{0, 0.5}, {5, 1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}});
// For the box (-2, 2, -1, 1, 1, 3): m[0] = 2 / 4, m[5] = 2 / 2, m[10] = -2 / (f - n) = -1 and
// m[14] = -(f + n) / (f - n) = -4 / 2 = -2.
const Matrix4d kParallel = MatrixWith({{0, 0.5}, {5, 1.0}, {10, -1.0}, {14, -2.0}, {15, 1.0}});
// The frustum family reports (f * 2n, n - f, n + f, n), here with n = 1 and f = 3. These are the
// plain values before any zero rule or remap, so n = f = 1 gives (2, 0, 2, 1).
constexpr Vector4d kFov90Out = {6.0, -2.0, 4.0, 1.0};
// The parallel builders fill only the second and fourth elements, with n - f and n, and write 0 to
// the others.
constexpr Vector4d kParallelOut = {0.0, -2.0, 0.0, 1.0};

// The remap replaces the z row by half of itself plus half of the w row. On `kFov90` that gives
// m[10] = 0.5 * -2 + 0.5 * -1 = -1.5 and m[14] = 0.5 * -3 = -1.5. On `kParallel` the w row is (0,
// 0, 0, 1), so m[10] = -0.5 and m[14] = 0.5 * -2 + 0.5 = -0.5. With n = f the frustum's depth
// factor is 0, yet the remap still leaves m[10] = -0.5 from the w row.
const MatrixCase kMatrixCases[] = {
  // The worked examples.
  {"fov90 aspect 2, near 1, far 3", Builder::PerspectiveFov90, kDefaults, 0, {2, 1, 3}, kFov90, kFov90Out},
  {"fov90 remapped to [0, 1]",
   Builder::PerspectiveFov90,
   kZeroToOne,
   0,
   {2, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, -1.5}, {11, -1.0}, {14, -1.5}}),
   kFov90Out},
  {"fov90 upper left",
   Builder::PerspectiveFov90,
   kUpperLeft,
   0,
   {2, 1, 3},
   MatrixWith({{0, 0.5}, {5, -1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"parallel RHS", Builder::ParallelRHS, kDefaults, 0, {-2, 2, -1, 1, 1, 3}, kParallel, kParallelOut},
  {"parallel LHS",
   Builder::ParallelLHS,
   kDefaults,
   0,
   {-2, 2, -1, 1, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, 1.0}, {14, -2.0}, {15, 1.0}}),
   kParallelOut},
  {"parallel RHS remapped",
   Builder::ParallelRHS,
   kZeroToOne,
   0,
   {-2, 2, -1, 1, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, -0.5}, {14, -0.5}, {15, 1.0}}),
   kParallelOut},
  {"parallel LHS remapped",
   Builder::ParallelLHS,
   kZeroToOne,
   0,
   {-2, 2, -1, 1, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, 0.5}, {14, -0.5}, {15, 1.0}}),
   kParallelOut},
  {"frustum: OpenGL's glFrustum",
   Builder::FrustumRHS,
   kDefaults,
   0,
   {-1, 3, -2, 2, 1, 3},
   MatrixWith({{0, 0.5}, {5, 0.5}, {8, 0.5}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},

  // The zero rules: a zero difference gives the frustum factor 0, equal bounds the parallel factor 1.
  {"frustum l = r",
   Builder::FrustumRHS,
   kDefaults,
   0,
   {1, 1, -1, 1, 1, 3},
   MatrixWith({{5, 1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"frustum b = t",
   Builder::FrustumRHS,
   kDefaults,
   0,
   {-2, 2, 4, 4, 1, 3},
   MatrixWith({{0, 0.5}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"frustum n = f",
   Builder::FrustumRHS,
   kDefaults,
   0,
   {-2, 2, -1, 1, 1, 1},
   MatrixWith({{0, 0.5}, {5, 1.0}, {11, -1.0}}),
   {2.0, 0.0, 2.0, 1.0}},
  {"frustum n = f remapped",
   Builder::FrustumRHS,
   kZeroToOne,
   0,
   {-2, 2, -1, 1, 1, 1},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, -0.5}, {11, -1.0}}),
   {2.0, 0.0, 2.0, 1.0}},
  {"parallel l = r",
   Builder::ParallelRHS,
   kDefaults,
   0,
   {1.5, 1.5, -1, 1, 1, 3},
   MatrixWith({{0, 2.0}, {5, 1.0}, {10, -1.0}, {12, -3.0}, {14, -2.0}, {15, 1.0}}),
   kParallelOut},
  {"parallel b = t",
   Builder::ParallelRHS,
   kDefaults,
   0,
   {-2, 2, 0.5, 0.5, 1, 3},
   MatrixWith({{0, 0.5}, {5, 2.0}, {10, -1.0}, {13, -1.0}, {14, -2.0}, {15, 1.0}}),
   kParallelOut},
  {"parallel n = f",
   Builder::ParallelRHS,
   kDefaults,
   0,
   {-2, 2, -1, 1, 2, 2},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, -2.0}, {14, -4.0}, {15, 1.0}}),
   {0.0, 0.0, 0.0, 2.0}},
  {"perspective aspect 0",
   Builder::PerspectiveRHS,
   kDefaults,
   0,
   {M_PI / 2, 0, 1, 3},
   MatrixWith({{5, 1.0 / std::tan(M_PI / 4)}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"perspective fovY 0",
   Builder::PerspectiveLHS,
   kDefaults,
   0,
   {0, 2, 1, 3},
   MatrixWith({{10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"fov90 aspect 0",
   Builder::PerspectiveFov90,
   kDefaults,
   0,
   {0, 1, 3},
   MatrixWith({{5, 1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},

  // The y flip: the frustum's negates the scale m[5] only, the parallel one scale and translation.
  {"asymmetric frustum upper left keeps m[9]",
   Builder::FrustumRHS,
   kUpperLeft,
   0,
   {-1, 1, 0, 2, 1, 3},
   MatrixWith({{0, 1.0}, {5, -1.0}, {9, 1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"asymmetric parallel upper left",
   Builder::ParallelRHS,
   kUpperLeft,
   0,
   {-2, 2, 0, 2, 1, 3},
   MatrixWith({{0, 0.5}, {5, -1.0}, {10, -1.0}, {13, 1.0}, {14, -2.0}, {15, 1.0}}),
   kParallelOut},

  // Odd origins: "not 0" for the frustum family, "exactly 1" for the parallel build.
  {"frustum origin 2",
   Builder::FrustumLHS,
   Conventions(2),
   0,
   {-1, 1, 0, 2, 1, 3},
   MatrixWith({{0, 1.0}, {5, -1.0}, {9, 1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"fov90 origin 0xFFFFFFFF",
   Builder::PerspectiveFov90,
   Conventions(0xFFFFFFFF),
   0,
   {2, 1, 3},
   MatrixWith({{0, 0.5}, {5, -1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"parallel origin 2",
   Builder::ParallelRHS,
   Conventions(2),
   0,
   {-2, 2, 0, 2, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, -1.0}, {13, -1.0}, {14, -2.0}, {15, 1.0}}),
   kParallelOut},
  {"parallel origin 7",
   Builder::ParallelLHS,
   Conventions(7),
   0,
   {-2, 2, -1, 1, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, 1.0}, {14, -2.0}, {15, 1.0}}),
   kParallelOut},

  // The target picks the origin; the depth range is the screen's for every target.
  {"texture target, texture upper left",
   Builder::PerspectiveFov90,
   Conventions(0, 1, 1),
   1,
   {2, 1, 3},
   MatrixWith({{0, 0.5}, {5, -1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"texture target ignores the screen origin",
   Builder::ParallelRHS,
   Conventions(1, 1, 0),
   1,
   {-2, 2, -1, 1, 1, 3},
   kParallel,
   kParallelOut},
  {"target 2 uses the screen origin",
   Builder::PerspectiveFov90,
   Conventions(1, 1, 0),
   2,
   {2, 1, 3},
   MatrixWith({{0, 0.5}, {5, -1.0}, {10, -2.0}, {11, -1.0}, {14, -3.0}}),
   kFov90Out},
  {"target 0xFFFFFFFF uses the screen origin",
   Builder::ParallelRHS,
   Conventions(0, 1, 1),
   0xFFFFFFFF,
   {-2, 2, -1, 1, 1, 3},
   kParallel,
   kParallelOut},
  {"texture target remapped by the screen depth range",
   Builder::PerspectiveFov90,
   Conventions(0, 0, 0, 1),
   1,
   {2, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, -1.5}, {11, -1.0}, {14, -1.5}}),
   kFov90Out},
  {"texture depth range 0 plays no part",
   Builder::PerspectiveFov90,
   Conventions(0, 1, 0, 0),
   1,
   {2, 1, 3},
   kFov90,
   kFov90Out},
  {"depth range 2: no remap",
   Builder::ParallelLHS,
   Conventions(0, 2),
   0,
   {-2, 2, -1, 1, 1, 3},
   MatrixWith({{0, 0.5}, {5, 1.0}, {10, 1.0}, {14, -2.0}, {15, 1.0}}),
   kParallelOut},
  {"depth range 0xFFFFFFFF: no remap",
   Builder::PerspectiveFov90,
   Conventions(0, 0xFFFFFFFF),
   0,
   {2, 1, 3},
   kFov90,
   kFov90Out},

  // The remap is the full product: the frustum's infinite m[14] turns the rest of its column into NaN.
  {"non-finite element spreads under the remap",
   Builder::FrustumRHS,
   kZeroToOne,
   0,
   {-1, 1, -1, 1, kHuge, 2 * kHuge},
   MatrixWith({{0, kHuge}, {5, kHuge}, {10, -2.0}, {11, -1.0}, {12, kNaN}, {13, kNaN}, {14, -kInf}, {15, kNaN}}),
   {kInf, -kHuge, 3 * kHuge, kHuge}},
  {"non-finite element without the remap",
   Builder::FrustumRHS,
   kDefaults,
   0,
   {-1, 1, -1, 1, kHuge, 2 * kHuge},
   MatrixWith({{0, kHuge}, {5, kHuge}, {10, -3.0}, {11, -1.0}, {14, -kInf}}),
   {kInf, -kHuge, 3 * kHuge, kHuge}},
};

TEST(ProjectionMatrices, GiveTheStatedElementsAndOutVector)
{
  for (const MatrixCase& c : kMatrixCases)
  {
    SCOPED_TRACE(c._what);
    // No row expects -7, so an element that a builder fails to write shows up as a mismatch.
    Vector4d out{-7.0, -7.0, -7.0, -7.0};
    ExpectMatrixEq(Build(c._builder, c._conventions, c._target, c._args, &out), c._expected);
    ExpectVectorEq(out, c._out);
  }
}

TEST(ProjectionMatrices, ANullOutVectorChangesNothingInTheMatrix)
{
  for (const MatrixCase& c : kMatrixCases)
  {
    SCOPED_TRACE(c._what);
    Vector4d out;
    const Matrix4d with = Build(c._builder, c._conventions, c._target, c._args, &out);
    const Matrix4d without = Build(c._builder, c._conventions, c._target, c._args, nullptr);
    // Compares bytes, not values: this accepts the NaN elements of the overflow row when they
    // match and tells 0 from -0, where == would do neither.
    EXPECT_EQ(std::memcmp(&with, &without, sizeof(Matrix4d)), 0);
  }
}

// The remapped frustum depth elements, as formed: 0.5 * C * (n + f) - 0.5 and 0.5 * (f * 2n) * C.
TEST(ProjectionMatrices, TheFrustumRemapIsHalfTheDepthRowPlusHalfTheWRow)
{
  // Neither 0.3 nor most of the results below are exact in binary, so a different order of
  // operations in the builder can change the last bit and fail the test.
  const Float64 n = 0.3, f = 70.0;
  // Formed once as a reciprocal and multiplied in, as the builder does. Dividing by n - f in each
  // element could round differently.
  const Float64 c = 1.0 / (n - f);
  const Matrix4d m =
    MatrixFrustumRHS(kZeroToOne, KALEIDON_PROJECTION_TARGET::SCREEN, -0.7, 0.4, -0.2, 0.9, n, f, nullptr);
  // The term 0.5 * -1.0 is the w row's share, from m[11] = -1. With c near -0.01435 the element
  // comes to about -1.0043.
  EXPECT_TRUE(SameBits(m.m[10], 0.5 * (c * (n + f)) + 0.5 * -1.0));
  // There is no second term here, because a frustum's m[15] is 0.
  EXPECT_TRUE(SameBits(m.m[14], 0.5 * ((f * (2.0 * n)) * c)));
  const Matrix4d unmapped =
    MatrixFrustumRHS(kDefaults, KALEIDON_PROJECTION_TARGET::SCREEN, -0.7, 0.4, -0.2, 0.9, n, f, nullptr);
  // The other non-zero elements lie outside the z row, so the remap must hand them through bit for
  // bit.
  for (Int k : {0, 5, 8, 9, 11})
    EXPECT_TRUE(SameBits(m.m[k], unmapped.m[k])) << k;
}

// The pairs the builders keep identical, over random arguments and conventions (equal bounds
// and zero sizes included).
TEST(ProjectionMatrices, LeftHandedFrustumAndPerspectiveEqualTheRightHandedBitForBit)
{
  // The fixed seed repeats the same cases on each run of a build, so the index in the trace is
  // enough to find a failing one again.
  std::mt19937_64 random(12);
  std::uniform_real_distribution<Float64> value(-50.0, 50.0);
  // Values beyond 0 and 1 matter because the two families test the origin differently: 2 flips y
  // for a frustum but not for a parallel matrix.
  const UInt32 origins[] = {0, 1, 2, 7, 0xFFFFFFFF};
  const UInt32 ranges[] = {0, 1, 2, 0xFFFFFFFF};
  for (int i = 0; i < 5000; ++i)
  {
    const DefaultProjectionImpl p =
      Conventions(origins[random() % 5], ranges[random() % 4], origins[random() % 5], ranges[random() % 4]);
    const UInt32 target = static_cast<UInt32>(random() % 4);
    Float64 a[6];
    // About one argument in eight is exactly 0, which the continuous distribution would
    // practically never give. For the perspective builders this reaches a zero angle, aspect or
    // distance.
    for (Float64& x : a)
      x = random() % 8 == 0 ? 0.0 : value(random);
    // Equal left and right bounds. The perspective builders read the same two slots as angle and
    // aspect, where equality has no special effect.
    if (random() % 4 == 0)
      a[1] = a[0];
    // Equal near and far for the six-bound builders only; the perspective forms take theirs from
    // a[2] and a[3].
    if (random() % 4 == 0)
      a[5] = a[4];
    SCOPED_TRACE(::testing::Message() << "case " << i);
    Vector4d outR, outL;
    Matrix4d r = Build(Builder::FrustumRHS, p, target, a, &outR);
    Matrix4d l = Build(Builder::FrustumLHS, p, target, a, &outL);
    // An ASSERT stops at the first differing case instead of reporting up to 5000 of them.
    ASSERT_EQ(std::memcmp(&r, &l, sizeof r), 0);
    ASSERT_EQ(std::memcmp(&outR, &outL, sizeof outR), 0);
    r = Build(Builder::PerspectiveRHS, p, target, a, &outR);
    l = Build(Builder::PerspectiveLHS, p, target, a, &outL);
    ASSERT_EQ(std::memcmp(&r, &l, sizeof r), 0);
    ASSERT_EQ(std::memcmp(&outR, &outL, sizeof outR), 0);
    // The parallel pair differs in m[10] alone, by its sign.
    r = Build(Builder::ParallelRHS, p, target, a, &outR);
    l = Build(Builder::ParallelLHS, p, target, a, &outL);
    ASSERT_TRUE(SameBits(l.m[10], -r.m[10]));
    // With the one permitted difference levelled out, the byte comparison below covers the other
    // fifteen elements.
    l.m[10] = r.m[10];
    ASSERT_EQ(std::memcmp(&r, &l, sizeof r), 0);
    ASSERT_EQ(std::memcmp(&outR, &outL, sizeof outR), 0);
  }
}

// `_xyRange`, `_fragCoordOrigin` and `_textureDepthRange` are stored for the back ends only.
TEST(ProjectionMatrices, NoComputationReadsTheXYRangeTheFragCoordOriginOrTheTextureDepthRange)
{
  // The perspective builders read this box as angle, aspect and distances, which makes no sensible
  // view. That does no harm, since only equality between two calls is checked.
  const Float64 box[6] = {-0.7, 1.3, -0.4, 0.9, 0.5, 20};
  for (const DefaultProjectionImpl& base : {kDefaults, kZeroToOne, kUpperLeft, Conventions(1, 0, 1, 0)})
    for (UInt32 odd : {0u, 1u, 2u, 0xFFFFFFFFu})
    {
      // Starts as a copy, so the three fields set below are all that can differ from `base`.
      DefaultProjectionImpl changed = base;
      changed._xyRange = KALEIDON_XY_RANGE{odd};
      changed._fragCoordOrigin = KALEIDON_ORIGIN{odd};
      changed._textureDepthRange = KALEIDON_DEPTH_RANGE{odd};
      for (UInt32 target : {0u, 1u})
        for (Builder b : {Builder::FrustumRHS, Builder::PerspectiveRHS, Builder::PerspectiveFov90, Builder::ParallelRHS,
                          Builder::ParallelLHS})
        {
          Vector4d outBase, outChanged;
          const Matrix4d m = Build(b, base, target, box, &outBase);
          const Matrix4d n = Build(b, changed, target, box, &outChanged);
          EXPECT_EQ(std::memcmp(&m, &n, sizeof m), 0) << static_cast<int>(b) << " " << odd;
          EXPECT_EQ(std::memcmp(&outBase, &outChanged, sizeof outBase), 0);
        }
      // With mode 1 the half-pixel offset is in play too: x = 2 * 3.5 / 8 - 1 = -0.125.
      const Vector3d pixel{3, 4, 0.5};
      EXPECT_EQ(ScreenToClipSpace(base, pixel, 8, 8, 1), ScreenToClipSpace(changed, pixel, 8, 8, 1));
    }
}

// In mode 1 a row y becomes height - y, so 100 of 480 maps to 380. The width 640 appears in no
// expected element, and the other modes give the identity even for a zero or negative height.
TEST(ProjectionMatrices, FragCoordToScreenCoordFlipsYForModeOneOnly)
{
  const Matrix4d identity = MatrixWith({{0, 1.0}, {5, 1.0}, {10, 1.0}, {15, 1.0}});
  EXPECT_EQ(MatrixFragCoordToScreenCoord(1, 640.0, 480.0),
            MatrixWith({{0, 1.0}, {5, -1.0}, {10, 1.0}, {13, 480.0}, {15, 1.0}}));
  for (UInt32 mode : {0u, 2u, 0xFFFFFFFFu})
    for (Float64 height : {0.0, 480.0, -3.0})
      EXPECT_EQ(MatrixFragCoordToScreenCoord(mode, 640.0, height), identity) << mode << " " << height;
}

// One row of the clip-space table, positional like `MatrixCase`.
struct ClipCase
{
  const char* _what;
  DefaultProjectionImpl _conventions;
  Vector3d _pixel;
  // Signed, so that rows can pass negative sizes.
  Int _width, _height;
  UInt32 _mode;
  Vector4d _expected;
};

// Each axis maps as 2 * pixel / size - 1: x = 20 / 640 - 1 = -0.96875 and y = 40 / 480 - 1 =
// -11/12, negated only for screen origin 0. Mode 1 first adds half a pixel: 2 * 0.5 / 4 - 1 =
// -0.75. A size of 0 or less gives -1 before the flip. Depth becomes 2z - 1 for depth range 1
// only, so value 2 passes z through here, although the matrix builders treat 2 like 1.
const ClipCase kClipCases[] = {
  {"the worked example", kDefaults, {10, 20, 0.25}, 640, 480, 0, {-0.96875, 11.0 / 12.0, -0.5, 1.0}},
  {"upper left", kUpperLeft, {10, 20, 0.25}, 640, 480, 0, {-0.96875, -11.0 / 12.0, -0.5, 1.0}},
  {"depth range 0: z stays", kZeroToOne, {10, 20, 0.25}, 640, 480, 0, {-0.96875, 11.0 / 12.0, 0.25, 1.0}},
  {"depth range 2: z stays", Conventions(0, 2), {10, 20, 0.25}, 640, 480, 0, {-0.96875, 11.0 / 12.0, 0.25, 1.0}},
  {"origin 2: no flip", Conventions(2), {10, 20, 0.25}, 640, 480, 0, {-0.96875, -11.0 / 12.0, -0.5, 1.0}},
  {"mode 1: the pixel's centre", kDefaults, {0, 0, 0}, 4, 2, 1, {-0.75, 0.5, -1.0, 1.0}},
  {"mode 2 is not the centre", kDefaults, {0, 0, 0}, 4, 2, 2, {-1.0, 1.0, -1.0, 1.0}},
  {"pixel (0, 0)", kDefaults, {0, 0, 0.5}, 640, 480, 0, {-1.0, 1.0, 0.0, 1.0}},
  {"width 0", kDefaults, {10, 240, 1}, 0, 480, 0, {-1.0, 0.0, 1.0, 1.0}},
  {"negative width", kDefaults, {10, 240, 1}, -640, 480, 0, {-1.0, 0.0, 1.0, 1.0}},
  {"height 0", kDefaults, {320, 20, 1}, 640, 0, 0, {0.0, 1.0, 1.0, 1.0}},
  {"negative height, upper left", kUpperLeft, {320, 20, 1}, 640, -1, 0, {0.0, -1.0, 1.0, 1.0}},
  {"width and height 1", kDefaults, {1, 1, 0}, 1, 1, 0, {1.0, -1.0, -1.0, 1.0}},
};

TEST(ProjectionMatrices, ScreenToClipSpaceMapsPixelRowsFromTheTop)
{
  for (const ClipCase& c : kClipCases)
  {
    SCOPED_TRACE(c._what);
    // 11/12 has no exact double, so the mapped y can round differently from the table's quotient;
    // the matrix table's checks pass no such last argument.
    ExpectVectorEq(ScreenToClipSpace(c._conventions, c._pixel, c._width, c._height, c._mode), c._expected, 1);
  }
}

} // namespace
} // namespace yarbo::testing
