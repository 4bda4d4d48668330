/*
 * Builds projection matrices and clip-space positions in the conventions a DefaultProjectionImpl
 * carries. The matrix entry points turn their arguments into six bounds and pass them to one of
 * two builders, Frustum or Parallel, which pick the y direction from the target's origin and apply
 * RemapDepth as their last step on the matrix. Matrices are stored by columns, element (row,
 * column) at m[4 * column + row], and multiply column vectors. The builders assign only some
 * elements and count on a new Matrix4d being all zeros.
 */
#include "kd_projection_matrices.h"

#include <cmath>

namespace yarbo {
namespace {

KALEIDON_ORIGIN OriginFor(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target)
{
  return target == KALEIDON_PROJECTION_TARGET::TEXTURE ? projection._textureOrigin : projection._screenOrigin;
}

// For the depth range ZERO_TO_ONE: m = D * m with D's rows (1 0 0 0), (0 1 0 0), (0 0 .5 .5),
// (0 0 0 1). The product is formed in full, every element the sum of its four products, so a
// non-finite element spreads through its column as that arithmetic gives.
void RemapDepth(const DefaultProjectionImpl& projection, Matrix4d& matrix)
{
  // The remap turns clip z into (z + w) / 2, which after the divide by w takes [-1, 1] to [0, 1]:
  // -1 becomes 0 and 1 stays 1.
  if (projection._screenDepthRange != KALEIDON_DEPTH_RANGE::ZERO_TO_ONE)
    return;
  static constexpr Float64 kD[4][4] = {
    {1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 0.5, 0.5}, {0.0, 0.0, 0.0, 1.0}};
  // Every sum reads a whole column, so the source must be a copy; written in place, later rows
  // would read elements already replaced.
  const Matrix4d m = matrix;
  for (Int c = 0; c < 4; ++c)
    for (Int r = 0; r < 4; ++r)
    {
      const Float64* column = &m.m[4 * c];
      matrix.m[4 * c + r] = kD[r][0] * column[0] + kD[r][1] * column[1] + kD[r][2] * column[2] + kD[r][3] * column[3];
    }
}

// 1/difference, or 0 when the difference is 0.
Float64 FrustumFactor(Float64 difference)
{
  return difference == 0.0 ? 0.0 : 1.0 / difference;
}

Matrix4d Frustum(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 l, Float64 r,
                 Float64 b, Float64 t, Float64 n, Float64 f, Vector4d* out)
{
  const KALEIDON_ORIGIN origin = OriginFor(projection, target);
  // With equal finite bounds the zero factor gives zero elements in place of infinities: near
  // equal to far leaves m[10] and m[14] at 0 before the remap.
  const Float64 a = FrustumFactor(r - l);
  const Float64 bf = FrustumFactor(t - b);
  const Float64 c = FrustumFactor(n - f);
  const Float64 twoN = 2.0 * n;
  Matrix4d m;
  m.m[0] = a * twoN;
  m.m[5] = origin != KALEIDON_ORIGIN::LOWER_LEFT ? -(bf * twoN) : bf * twoN;
  m.m[8] = (r + l) * a;
  m.m[9] = (t + b) * bf;
  // With near 1 and far 3, c is -0.5, m[10] is -2 and m[14] is -3. The point z = -1 gets depth (2
  // - 3) / 1 = -1 and z = -3 gets (6 - 3) / 3 = 1.
  m.m[10] = c * (n + f);
  // Makes w equal to -z, so the divide shrinks by distance. It must be set before RemapDepth,
  // which adds half of this row to the z row.
  m.m[11] = -1.0;
  m.m[14] = (f * twoN) * c;
  RemapDepth(projection, m);
  // These come from the bounds alone, untouched by origin and remap. For a depth d in [-1, 1], x /
  // (d * y + z) gives back the view distance: near 1 and far 3 store (6, -2, 4, 1), and d = 1
  // yields 6 / 2 = 3.
  if (out)
    *out = Vector4d{f * twoN, n - f, n + f, n};
  return m;
}

// 1/difference, or 1 when the two bounds are equal.
Float64 ParallelFactor(Float64 low, Float64 high)
{
  return high == low ? 1.0 : 1.0 / (high - low);
}

Matrix4d Parallel(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 l, Float64 r,
                  Float64 b, Float64 t, Float64 n, Float64 f, Vector4d* out)
{
  const KALEIDON_ORIGIN origin = OriginFor(projection, target);
  // A factor of 1 for equal bounds keeps the result finite and centres that plane: left = right =
  // 4 gives scale 2 and offset -8, so x = 4 maps to 0.
  const Float64 a = ParallelFactor(l, r);
  Float64 bf = ParallelFactor(b, t);
  const Float64 c = ParallelFactor(n, f);
  // Negating the factor before it is used flips scale and offset together. For bottom 0 and top 10
  // it becomes -0.1, so y = 0 maps to 1 and y = 10 to -1.
  if (origin == KALEIDON_ORIGIN::UPPER_LEFT)
    bf = -bf;
  Matrix4d m;
  m.m[0] = a + a;
  m.m[5] = bf + bf;
  m.m[10] = -2.0 * c;
  m.m[12] = -(r + l) * a;
  m.m[13] = -(t + b) * bf;
  m.m[14] = -(f + n) * c;
  // Has to be in place before RemapDepth, which adds half of it to m[14]; otherwise the depth
  // would be scaled but not shifted.
  m.m[15] = 1.0;
  RemapDepth(projection, m);
  if (out)
    *out = Vector4d{0.0, -(f - n), 0.0, n};
  return m;
}

} // namespace

Matrix4d MatrixFrustumRHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 left,
                          Float64 right, Float64 bottom, Float64 top, Float64 near, Float64 far, Vector4d* out)
{
  return Frustum(projection, target, left, right, bottom, top, near, far, out);
}

Matrix4d MatrixFrustumLHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 left,
                          Float64 right, Float64 bottom, Float64 top, Float64 near, Float64 far, Vector4d* out)
{
  return Frustum(projection, target, left, right, bottom, top, near, far, out);
}

Matrix4d MatrixPerspectiveRHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 fovY,
                              Float64 aspect, Float64 near, Float64 far, Vector4d* out)
{
  // The half extents are measured on the near plane, so near cancels out of the x and y scales; a
  // near of 0 collapses both extents and those scales become 0.
  const Float64 t = std::tan(fovY * 0.5) * near;
  const Float64 r = aspect * t;
  return Frustum(projection, target, -r, r, -t, t, near, far, out);
}

Matrix4d MatrixPerspectiveLHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 fovY,
                              Float64 aspect, Float64 near, Float64 far, Vector4d* out)
{
  return MatrixPerspectiveRHS(projection, target, fovY, aspect, near, far, out);
}

Matrix4d MatrixPerspectiveRHSFov90Deg(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target,
                                      Float64 aspect, Float64 near, Float64 far, Vector4d* out)
{
  // The tangent of 45 degrees is taken as exactly 1, without the rounding of std::tan.
  const Float64 r = aspect * near;
  return Frustum(projection, target, -r, r, -near, near, near, far, out);
}

Matrix4d MatrixParallelProjectionRHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target,
                                     Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,
                                     Float64 far, Vector4d* out)
{
  return Parallel(projection, target, left, right, bottom, top, near, far, out);
}

Matrix4d MatrixParallelProjectionLHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target,
                                     Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,
                                     Float64 far, Vector4d* out)
{
  Matrix4d m = Parallel(projection, target, left, right, bottom, top, near, far, out);
  // Only the scale changes sign, the offset m[14] stays. With near 1, far 3 and the remap, m[10]
  // goes from -0.5 to 0.5 and m[14] is -0.5, so z = 1 gives 0 and z = 3 gives 1.
  m.m[10] = -m.m[10];
  return m;
}

Matrix4d MatrixFragCoordToScreenCoord(UInt32 mode, Float64, Float64 height)
{
  Matrix4d m;
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0;
  if (mode == 1)
  {
    m.m[5] = -1.0;
    m.m[13] = height;
  }
  return m;
}

Vector4d ScreenToClipSpace(const DefaultProjectionImpl& projection, const Vector3d& pixel, Int width, Int height,
                           UInt32 mode)
{
  Float64 x = pixel.x;
  Float64 y = pixel.y;
  if (mode == 1)
  {
    x += 0.5;
    y += 0.5;
  }
  // The test keeps a zero size from dividing. Positions outside the screen are not clamped and end
  // up beyond -1 or 1.
  x = width >= 1 ? x / static_cast<Float64>(width) : 0.0;
  y = height >= 1 ? y / static_cast<Float64>(height) : 0.0;
  // The flip works on the 0 to 1 fraction, so it must come before the expansion below. At height
  // 100 in mode 1, row 0 is 0.005; it ends at 0.99 for LOWER_LEFT and at -0.99 otherwise.
  if (projection._screenOrigin == KALEIDON_ORIGIN::LOWER_LEFT)
    y = 1.0 - y;
  x = 2.0 * x - 1.0;
  y = 2.0 * y - 1.0;
  Float64 z = pixel.z;
  if (projection._screenDepthRange == KALEIDON_DEPTH_RANGE::MINUS_ONE_TO_ONE)
    z = 2.0 * z - 1.0;
  return Vector4d{x, y, z, 1.0};
}

} // namespace yarbo
