// The computations of the default projection: seven projection matrices, the fragment-to-screen
// matrix and the pixel-to-clip-space mapping, each following the conventions of `projection`.
//
// The origin o of a projection matrix is `_textureOrigin` for the target TEXTURE and
// `_screenOrigin` for every other target; the depth remap to [0, 1] depends on
// `_screenDepthRange` alone (0: remap), whatever the target. `_xyRange`, `_fragCoordOrigin` and
// `_textureDepthRange` are read by none of these. Nothing here allocates, fails or writes the
// object; `out`, when not null, receives four values that each builder states.
#pragma once

#include "kd_default_projection.h"

namespace yarbo {

// The frustum (l, r, b, t, n, f); with o = 0 and no remap OpenGL's glFrustum matrix. The factors
// 1/(r - l), 1/(t - b), 1/(n - f) are 0 where their difference is 0. An origin other than 0
// negates the y scale m[5] only, not the y offset m[9]. out = (f * 2n, n - f, n + f, n).
Matrix4d MatrixFrustumRHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 left,
                          Float64 right, Float64 bottom, Float64 top, Float64 near, Float64 far, Vector4d* out);
// The same matrix and out vector as `MatrixFrustumRHS`, bit for bit.
Matrix4d MatrixFrustumLHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 left,
                          Float64 right, Float64 bottom, Float64 top, Float64 near, Float64 far, Vector4d* out);

// The frustum of the full vertical angle `fovY` (radians) and the width-to-height ratio
// `aspect`: t = tan(fovY / 2) * near, r = aspect * t, l = -r, b = -t.
Matrix4d MatrixPerspectiveRHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 fovY,
                              Float64 aspect, Float64 near, Float64 far, Vector4d* out);
// The same matrix and out vector as `MatrixPerspectiveRHS`, bit for bit.
Matrix4d MatrixPerspectiveLHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target, Float64 fovY,
                              Float64 aspect, Float64 near, Float64 far, Vector4d* out);
// The frustum of a 90-degree vertical angle: t = near, r = aspect * near, l = -r, b = -near.
Matrix4d MatrixPerspectiveRHSFov90Deg(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target,
                                      Float64 aspect, Float64 near, Float64 far, Vector4d* out);

// The orthographic box (l, r, b, t, n, f); with o = 0 and no remap OpenGL's glOrtho matrix. The
// factors 1/(r - l), 1/(t - b), 1/(f - n) are 1 where their bounds are equal. An origin of
// exactly 1 negates the y scale m[5] and the y translation m[13]. out = (0, -(f - n), 0, n).
Matrix4d MatrixParallelProjectionRHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target,
                                     Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,
                                     Float64 far, Vector4d* out);
// `MatrixParallelProjectionRHS` with m[10] negated as the very last step, so that z = n maps to
// the near end of the depth range (-1, or 0 with the remap) and z = f to 1.
Matrix4d MatrixParallelProjectionLHS(const DefaultProjectionImpl& projection, KALEIDON_PROJECTION_TARGET target,
                                     Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,
                                     Float64 far, Vector4d* out);

// The identity; for a mode of exactly 1 the matrix that turns y into height - y. Reads neither
// `width` nor the conventions.
Matrix4d MatrixFragCoordToScreenCoord(UInt32 mode, Float64 width, Float64 height);

// The clip-space position (x, y, z, 1) of a pixel position. Mode 1 takes the pixel's centre.
// Pixel rows count from the top under either origin; a width or height below 1 gives the
// coordinate 0 before the mapping. z is expanded from [0, 1] only for `_screenDepthRange` 1.
Vector4d ScreenToClipSpace(const DefaultProjectionImpl& projection, const Vector3d& pixel, Int width, Int height,
                           UInt32 mode);

} // namespace yarbo
