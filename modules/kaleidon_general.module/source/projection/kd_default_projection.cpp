/*
 * Holds six conventions of a graphics back end and answers the projection interface from them. A
 * call enters through a generated slot function, which turns the object's data pointer into a
 * `DefaultProjectionImpl` and passes it to the function of the same name. `FillMethodTable` puts
 * those slots into a class's method table, and `MakeDefaultProjectionCallbacks` hands it on
 * together with construction and copying.
 */
#include "kd_default_projection.h"

#include "classes/kd_method_table_part.h"
#include "kd_projection_matrices.h"

namespace yarbo {
namespace {

// Stores the six conventions as given: no value is out of range.
void Init(DefaultProjectionImpl& projection, KALEIDON_ORIGIN screenOrigin, KALEIDON_XY_RANGE xyRange,
          KALEIDON_DEPTH_RANGE screenDepthRange, KALEIDON_ORIGIN fragCoordOrigin, KALEIDON_ORIGIN textureOrigin,
          KALEIDON_DEPTH_RANGE textureDepthRange)
{
  // The values are matched by position. Three members share the origin type and two the depth
  // range type, so swapping two of the same type would still compile.
  projection =
    DefaultProjectionImpl{screenOrigin, xyRange, screenDepthRange, fragCoordOrigin, textureOrigin, textureDepthRange};
}

// The six getters return what `Construct`, `Init` or `CopyFrom` last wrote. Their names must stay
// those in the method list, since the generated slots call them by name.
KALEIDON_ORIGIN GetScreenOrigin(const DefaultProjectionImpl& projection)
{
  return projection._screenOrigin;
}
KALEIDON_XY_RANGE GetXYRange(const DefaultProjectionImpl& projection)
{
  return projection._xyRange;
}
KALEIDON_DEPTH_RANGE GetScreenDepthRange(const DefaultProjectionImpl& projection)
{
  return projection._screenDepthRange;
}
KALEIDON_ORIGIN GetFragCoordOrigin(const DefaultProjectionImpl& projection)
{
  return projection._fragCoordOrigin;
}
KALEIDON_ORIGIN GetTextureOrigin(const DefaultProjectionImpl& projection)
{
  return projection._textureOrigin;
}
KALEIDON_DEPTH_RANGE GetTextureDepthRange(const DefaultProjectionImpl& projection)
{
  return projection._textureDepthRange;
}

Matrix4d MatrixFragCoordToScreenCoord(const DefaultProjectionImpl&, UInt32 mode, Float64 width, Float64 height)
{
  // The qualifier is needed: unqualified, the name would find this four-parameter function, which
  // hides the one in the enclosing namespace. The stored conventions play no part in the result.
  return yarbo::MatrixFragCoordToScreenCoord(mode, width, height);
}

// The slot implementations: each passes the component's data to the function of its name.
#define YARBO_DEFAULT_PROJECTION_SLOT(R, name, params, args, ...)                                                      \
  R Slot##name(void* self YARBO_VIRTUAL_AFTER_SELF params)                                                             \
  {                                                                                                                    \
    return name(*static_cast<DefaultProjectionImpl*>(self) YARBO_VIRTUAL_AFTER_SELF args);                             \
  }
// Expanded after the functions above because each slot needs its target already declared.
YARBO_KALEIDON_PROJECTION_METHODS(YARBO_DEFAULT_PROJECTION_SLOT)
#undef YARBO_DEFAULT_PROJECTION_SLOT

// The slot implementations by the names of their methods.
struct ProjectionMethods
{
#define YARBO_DEFAULT_PROJECTION_METHOD(R, name, ...) static constexpr auto name = Slot##name;
  YARBO_KALEIDON_PROJECTION_METHODS(YARBO_DEFAULT_PROJECTION_METHOD)
#undef YARBO_DEFAULT_PROJECTION_METHOD
};

void DoNothing(void*) {}

} // namespace

void DefaultProjectionImpl::Construct(void* data)
{
  if (data)
    *static_cast<DefaultProjectionImpl*>(data) = DefaultProjectionImpl{
      KALEIDON_ORIGIN::LOWER_LEFT, KALEIDON_XY_RANGE{1},        KALEIDON_DEPTH_RANGE::MINUS_ONE_TO_ONE,
      KALEIDON_ORIGIN::LOWER_LEFT, KALEIDON_ORIGIN::LOWER_LEFT, KALEIDON_DEPTH_RANGE::MINUS_ONE_TO_ONE};
}

Result<void> DefaultProjectionImpl::CopyFrom(void* destination, const void* source)
{
  *static_cast<DefaultProjectionImpl*>(destination) = *static_cast<const DefaultProjectionImpl*>(source);
  return Ok();
}

Bool DefaultProjectionImpl::FillMethodTable(ClassObject* cls, Int componentOffset, MethodEntry* copyTarget)
{
  MethodEntry* projection = GetComponentMethodTablePart(cls, KaleidonProjectionInterface::kId,
                                                        KaleidonProjectionInterface::kSlotCount, copyTarget);
  if (!projection)
    return false;
  // The slots cast `self` without adjusting it, so `componentOffset` has to lead to this
  // component's data within the object.
  KaleidonProjectionInterface::SetMethods<ProjectionMethods>(projection, componentOffset);
  return true;
}

// The order is positional, and `Construct` and `DoNothing` have the same signature, so exchanging
// them would compile and leave new objects without their defaults.
ComponentCallbacks MakeDefaultProjectionCallbacks()
{
  // Nothing to destroy; no member is described: the success step stands in the place of the
  // description.
  return ComponentCallbacks{
    DefaultProjectionImpl::Construct,       DoNothing,   SetResultOk, DoNothing,  DefaultProjectionImpl::CopyFrom,
    DefaultProjectionImpl::FillMethodTable, SetResultOk, DoNothing,   SetResultOk};
}

} // namespace yarbo
