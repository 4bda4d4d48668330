// `DefaultProjectionImpl`, the component of the class "net.yarbo.kaleidon.class.defaultprojection":
// six conventions of a graphics back end, its method-table filler and its callbacks in the
// component record's order.
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/kaleidon_projection.h"

namespace yarbo {

// The object data. It owns nothing: a copy is the six values. `Init` writes all six at once and
// must not overlap another call on the same object; every other method only reads.
struct DefaultProjectionImpl
{
  KALEIDON_ORIGIN _screenOrigin;
  KALEIDON_XY_RANGE _xyRange;
  KALEIDON_DEPTH_RANGE _screenDepthRange;
  KALEIDON_ORIGIN _fragCoordOrigin;
  KALEIDON_ORIGIN _textureOrigin;
  KALEIDON_DEPTH_RANGE _textureDepthRange;

  // Writes the defaults 0, 1, 1, 0, 0, 1 in member order, which make the matrix builders give
  // OpenGL's matrices; a null `data` is left alone.
  static void Construct(void* data);
  // Copies the six members; always succeeds.
  static Result<void> CopyFrom(void* destination, const void* source);
  // Writes the 16 `KaleidonProjectionInterface` slots, each bound with `componentOffset`. With a
  // copy target, first saves the `ObjectInterface` part and then the projection part into it as
  // they stand. False when the class lacks either part.
  static Bool FillMethodTable(ClassObject* cls, Int componentOffset, MethodEntry* copyTarget);
};

inline constexpr UInt32 kDefaultProjectionComponentFlags = 368;

// The component's callbacks in the record's order.
ComponentCallbacks MakeDefaultProjectionCallbacks();

} // namespace yarbo
