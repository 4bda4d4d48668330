// Projections: the conventions of a graphics back end's clip space and `KaleidonProjectionInterface`,
// through which the family builds projection matrices that follow them:
//
//   KaleidonProjectionInterface::Init(projection, KALEIDON_ORIGIN::UPPER_LEFT, KALEIDON_XY_RANGE{1},
//                                     KALEIDON_DEPTH_RANGE::ZERO_TO_ONE, KALEIDON_ORIGIN::UPPER_LEFT,
//                                     KALEIDON_ORIGIN::UPPER_LEFT, KALEIDON_DEPTH_RANGE::ZERO_TO_ONE);
//   Matrix4d m = KaleidonProjectionInterface::MatrixPerspectiveRHS(projection, KALEIDON_PROJECTION_TARGET::SCREEN,
//                                                                   fovY, aspect, near, far, nullptr);
#pragma once

#include "yarbo/base.h"
#include "yarbo/class_interface.h"
#include "yarbo/id.h"
#include "yarbo/virtual_interface.h"

namespace yarbo {

// Where clip-space x and y of -1 lie. Values beyond these are stored as they are.
enum class KALEIDON_ORIGIN : UInt32
{
  LOWER_LEFT = 0, // y points up: the matrix formulas stand as they are
  UPPER_LEFT = 1, // y points down: the matrix builders negate clip-space y
};

// The clip-space depth range.
enum class KALEIDON_DEPTH_RANGE : UInt32
{
  ZERO_TO_ONE = 0,      // the matrix builders remap depth to [0, 1]
  MINUS_ONE_TO_ONE = 1, // `ScreenToClipSpace` expands depth to [-1, 1]
};

// Stored and returned for the back ends; no value has a meaning to the projection itself.
enum class KALEIDON_XY_RANGE : UInt32
{
};

// What a projection matrix is for: `TEXTURE` follows the texture origin, every other value the
// screen origin.
enum class KALEIDON_PROJECTION_TARGET : UInt32
{
  SCREEN = 0,
  TEXTURE = 1,
};

struct Vector3d
{
  Float64 x = 0.0, y = 0.0, z = 0.0;
  friend constexpr Bool operator==(const Vector3d&, const Vector3d&) = default;
};

struct Vector4d
{
  Float64 x = 0.0, y = 0.0, z = 0.0, w = 0.0;
  friend constexpr Bool operator==(const Vector4d&, const Vector4d&) = default;
};

// A 4x4 matrix in OpenGL's column-major order: element k = 4 * column + row, and a point
// (x, y, z, w) becomes x times column 0 plus y times column 1 plus z times column 2 plus w
// times column 3.
struct Matrix4d
{
  Float64 m[16] = {};
  friend constexpr Bool operator==(const Matrix4d&, const Matrix4d&) = default;
};

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonProjectionInterfaceDeclaration;

// Records `file`'s use of this header.
inline void DeclareKaleidonProjectionUses(HeaderUseRecord (&uses)[1], SourceFileRecord& file)
{
  DeclareHeaderUses(uses, {&g_KaleidonProjectionInterfaceDeclaration}, file, "yarbo/kaleidon_projection");
}

// The methods of `KaleidonProjectionInterface` in slot order, each with the signature hash that
// the family published for it (methods of one hash share one signature). The matrix builders
// fill `out` when it is not null.
#define YARBO_KALEIDON_PROJECTION_METHODS(M)                                                                           \
  M(void, Init,                                                                                                        \
    (KALEIDON_ORIGIN screenOrigin, KALEIDON_XY_RANGE xyRange, KALEIDON_DEPTH_RANGE screenDepthRange,                   \
     KALEIDON_ORIGIN fragCoordOrigin, KALEIDON_ORIGIN textureOrigin, KALEIDON_DEPTH_RANGE textureDepthRange),          \
    (screenOrigin, xyRange, screenDepthRange, fragCoordOrigin, textureOrigin, textureDepthRange), 0x22ba166ff95ab77)   \
  M(Matrix4d, MatrixFrustumRHS,                                                                                        \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out), 0x9d968a18bb29eac9)                                            \
  M(Matrix4d, MatrixFrustumLHS,                                                                                        \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out), 0x9d968a18bb29eac9)                                            \
  M(Matrix4d, MatrixPerspectiveRHS,                                                                                    \
    (KALEIDON_PROJECTION_TARGET target, Float64 fovY, Float64 aspect, Float64 near, Float64 far, Vector4d * out),      \
    (target, fovY, aspect, near, far, out), 0x7cb20b916fb0662d)                                                        \
  M(Matrix4d, MatrixPerspectiveRHSFov90Deg,                                                                            \
    (KALEIDON_PROJECTION_TARGET target, Float64 aspect, Float64 near, Float64 far, Vector4d * out),                    \
    (target, aspect, near, far, out), 0x47fc5f1ff880fb9b)                                                              \
  M(Matrix4d, MatrixPerspectiveLHS,                                                                                    \
    (KALEIDON_PROJECTION_TARGET target, Float64 fovY, Float64 aspect, Float64 near, Float64 far, Vector4d * out),      \
    (target, fovY, aspect, near, far, out), 0x7cb20b916fb0662d)                                                        \
  M(Matrix4d, MatrixParallelProjectionLHS,                                                                             \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out), 0x9d968a18bb29eac9)                                            \
  M(Matrix4d, MatrixParallelProjectionRHS,                                                                             \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out), 0x9d968a18bb29eac9)                                            \
  M(Matrix4d, MatrixFragCoordToScreenCoord, (UInt32 mode, Float64 width, Float64 height), (mode, width, height),       \
    0xb10ca7703df9bef0)                                                                                                \
  M(KALEIDON_ORIGIN, GetScreenOrigin, (), (), 0x4dc3e2054d181e26)                                                      \
  M(KALEIDON_XY_RANGE, GetXYRange, (), (), 0xf8e5cc99b0e4b031)                                                         \
  M(KALEIDON_DEPTH_RANGE, GetScreenDepthRange, (), (), 0x4d6f5c64136d0c71)                                             \
  M(KALEIDON_ORIGIN, GetFragCoordOrigin, (), (), 0x4dc3e2054d181e26)                                                   \
  M(KALEIDON_ORIGIN, GetTextureOrigin, (), (), 0x4dc3e2054d181e26)                                                     \
  M(KALEIDON_DEPTH_RANGE, GetTextureDepthRange, (), (), 0x4d6f5c64136d0c71)                                            \
  M(Vector4d, ScreenToClipSpace, (const Vector3d& pixel, Int width, Int height, UInt32 mode),                          \
    (pixel, width, height, mode), 0x8b102a0ae1a77a01)

// The projection interface. The implementation of a slot gets the object plus the entry's
// adjustment first; a call on an object whose class lacks the interface returns the neutral
// result (see virtual_interface.h).
YARBO_VIRTUAL_INTERFACE(KaleidonProjectionInterface, "net.yarbo.kaleidon.interface.kaleidonprojection",
                        const ObjectHeader*, YARBO_KALEIDON_PROJECTION_METHODS)

} // namespace yarbo
