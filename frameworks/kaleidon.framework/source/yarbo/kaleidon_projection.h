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

// The methods of `KaleidonProjectionInterface` in slot order, as
// M(result, name, published signature hash, (parameters), (arguments)). Methods of one hash
// share one signature. The matrix builders fill `out` when it is not null.
#define YARBO_KALEIDON_PROJECTION_METHODS(M)                                                                           \
  M(void, Init, "22ba166ff95ab77",                                                                                     \
    (KALEIDON_ORIGIN screenOrigin, KALEIDON_XY_RANGE xyRange, KALEIDON_DEPTH_RANGE screenDepthRange,                   \
     KALEIDON_ORIGIN fragCoordOrigin, KALEIDON_ORIGIN textureOrigin, KALEIDON_DEPTH_RANGE textureDepthRange),          \
    (screenOrigin, xyRange, screenDepthRange, fragCoordOrigin, textureOrigin, textureDepthRange))                      \
  M(Matrix4d, MatrixFrustumRHS, "9d968a18bb29eac9",                                                                    \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out))                                                                \
  M(Matrix4d, MatrixFrustumLHS, "9d968a18bb29eac9",                                                                    \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out))                                                                \
  M(Matrix4d, MatrixPerspectiveRHS, "7cb20b916fb0662d",                                                                \
    (KALEIDON_PROJECTION_TARGET target, Float64 fovY, Float64 aspect, Float64 near, Float64 far, Vector4d * out),      \
    (target, fovY, aspect, near, far, out))                                                                            \
  M(Matrix4d, MatrixPerspectiveRHSFov90Deg, "47fc5f1ff880fb9b",                                                        \
    (KALEIDON_PROJECTION_TARGET target, Float64 aspect, Float64 near, Float64 far, Vector4d * out),                    \
    (target, aspect, near, far, out))                                                                                  \
  M(Matrix4d, MatrixPerspectiveLHS, "7cb20b916fb0662d",                                                                \
    (KALEIDON_PROJECTION_TARGET target, Float64 fovY, Float64 aspect, Float64 near, Float64 far, Vector4d * out),      \
    (target, fovY, aspect, near, far, out))                                                                            \
  M(Matrix4d, MatrixParallelProjectionLHS, "9d968a18bb29eac9",                                                         \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out))                                                                \
  M(Matrix4d, MatrixParallelProjectionRHS, "9d968a18bb29eac9",                                                         \
    (KALEIDON_PROJECTION_TARGET target, Float64 left, Float64 right, Float64 bottom, Float64 top, Float64 near,        \
     Float64 far, Vector4d * out),                                                                                     \
    (target, left, right, bottom, top, near, far, out))                                                                \
  M(Matrix4d, MatrixFragCoordToScreenCoord, "b10ca7703df9bef0", (UInt32 mode, Float64 width, Float64 height),          \
    (mode, width, height))                                                                                             \
  M(KALEIDON_ORIGIN, GetScreenOrigin, "4dc3e2054d181e26", (), ())                                                      \
  M(KALEIDON_XY_RANGE, GetXYRange, "f8e5cc99b0e4b031", (), ())                                                         \
  M(KALEIDON_DEPTH_RANGE, GetScreenDepthRange, "4d6f5c64136d0c71", (), ())                                             \
  M(KALEIDON_ORIGIN, GetFragCoordOrigin, "4dc3e2054d181e26", (), ())                                                   \
  M(KALEIDON_ORIGIN, GetTextureOrigin, "4dc3e2054d181e26", (), ())                                                     \
  M(KALEIDON_DEPTH_RANGE, GetTextureDepthRange, "4d6f5c64136d0c71", (), ())                                            \
  M(Vector4d, ScreenToClipSpace, "8b102a0ae1a77a01", (const Vector3d& pixel, Int width, Int height, UInt32 mode),      \
    (pixel, width, height, mode))

#define YARBO_KD_PROJECTION_NAME(R, name, hash, params, args) #name "@" hash "\0"
#define YARBO_KD_PROJECTION_SLOT_ENUM(R, name, hash, params, args) YARBO_VIRTUAL_SLOT_ENUM(R, name, params, args)
#define YARBO_KD_PROJECTION_SLOT(R, name, hash, params, args) YARBO_VIRTUAL_SLOT(R, name, params, args)
#define YARBO_KD_PROJECTION_TYPE(R, name, hash, params, args) YARBO_VIRTUAL_FUNCTION_TYPE(R, name, params, args)
#define YARBO_KD_PROJECTION_CALL(R, name, hash, params, args) YARBO_VIRTUAL_CALL(R, name, params, args)

// The projection interface. The implementation of a slot gets the object plus the entry's
// adjustment first; a call on an object whose class lacks the interface returns the neutral
// result (see virtual_interface.h).
struct KaleidonProjectionInterface
{
  using Self = const ObjectHeader*;
  static constexpr Id kId = MakeId("net.yarbo.kaleidon.interface.kaleidonprojection");
  static constexpr const char* kName = "KaleidonProjectionInterface";

  enum SlotOrder : Int
  {
    YARBO_KALEIDON_PROJECTION_METHODS(YARBO_KD_PROJECTION_SLOT_ENUM) kSlotOrderEnd
  };
  YARBO_KALEIDON_PROJECTION_METHODS(YARBO_KD_PROJECTION_SLOT)
  static constexpr Int kSlotCount = kSlotOrderEnd;

  // The method names in slot order, each with its published hash and zero-terminated, ended by
  // an empty name.
  static constexpr char kMethodNames[] = YARBO_KALEIDON_PROJECTION_METHODS(YARBO_KD_PROJECTION_NAME);

  YARBO_KALEIDON_PROJECTION_METHODS(YARBO_KD_PROJECTION_TYPE)
  YARBO_KALEIDON_PROJECTION_METHODS(YARBO_KD_PROJECTION_CALL)
};

#undef YARBO_KD_PROJECTION_NAME
#undef YARBO_KD_PROJECTION_SLOT_ENUM
#undef YARBO_KD_PROJECTION_SLOT
#undef YARBO_KD_PROJECTION_TYPE
#undef YARBO_KD_PROJECTION_CALL

} // namespace yarbo
