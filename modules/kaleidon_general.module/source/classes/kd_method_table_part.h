// The first step of a component's method-table filler, shared by the module's components.
#pragma once

#include <algorithm>

#include "yarbo/class_interface.h"
#include "yarbo/object_interface.h"

namespace yarbo {

// The part of `cls`'s method table for `interfaceId` (of `slotCount` slots), for the filler to
// write. With a copy target, first saves the `ObjectInterface` part and then that part into it,
// as they stand. Null when the class lacks either part; the `ObjectInterface` part keeps the
// host's methods.
inline MethodEntry* GetComponentMethodTablePart(ClassObject* cls, const Id& interfaceId, Int slotCount,
                                                MethodEntry* copyTarget)
{
  if (copyTarget)
  {
    const MethodEntry* object = ClassInterface::GetOrCreateMTable(cls, ObjectInterface::kId);
    const MethodEntry* part = ClassInterface::GetOrCreateMTable(cls, interfaceId);
    if (!object || !part)
      return nullptr;
    MethodEntry* next = std::copy_n(object, ObjectInterface::kSlotCount, copyTarget);
    std::copy_n(part, slotCount, next);
  }
  return ClassInterface::GetOrCreateMTable(cls, ObjectInterface::kId)
           ? ClassInterface::GetOrCreateMTable(cls, interfaceId)
           : nullptr;
}

} // namespace yarbo
