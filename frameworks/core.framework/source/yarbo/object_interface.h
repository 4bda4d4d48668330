// `ObjectInterface`: what every host object answers. Every class implements it; the host fills
// its part with default methods (adjustment 0, so they get the object itself) that a component
// may override.
//
//   Result<ObjectRef> copy = ObjectInterface::Clone(object, YARBO_HERE);
#pragma once

#include "yarbo/result.h"
#include "yarbo/text.h"
#include "yarbo/virtual_interface.h"

namespace yarbo {

// Defaults: `CopyFrom` copies every component's data from an object of the same class (the
// components' copy callbacks in order, the first error stops); `Clone` creates an object of the
// class at `location` and copies into it; `IsEqual` and `Compare` compare identities, and
// `GetHashCode` hashes the address; `ToString` gives "<class id> object"; `Describe` hands the
// stream to every component's member description in order.
#define YARBO_OBJECT_INTERFACE_METHODS(M)                                                                              \
  M(Result<void>, CopyFrom, (const ObjectHeader* source), (source))                                                    \
  M(Result<ObjectRef>, Clone, (const SourceLocation& location), (location))                                            \
  M(Bool, IsEqual, (const ObjectHeader* other), (other))                                                               \
  M(Int32, Compare, (const ObjectHeader* other), (other))                                                              \
  M(UInt, GetHashCode, (), ())                                                                                         \
  M(String, ToString, (), ())                                                                                          \
  M(Result<void>, Describe, (void* stream), (stream))

YARBO_VIRTUAL_INTERFACE(ObjectInterface, "net.yarbo.interface.object", const ObjectHeader*,
                        YARBO_OBJECT_INTERFACE_METHODS)

static_assert(ObjectInterface::kSlotCount == 7);

} // namespace yarbo
