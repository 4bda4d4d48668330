// The component `KaleidonNoiseImpl` behind both noise classes: its object data, init, copy,
// method-table filler and the rest of its callbacks in the component record's order, and where
// the host makes and refuses the classes.
#pragma once

#include "classes/kd_class_entry.h"
#include "yarbo/class_interface.h"

namespace yarbo {

// The object data. Written only by the init: every object is read only afterwards.
struct KaleidonNoiseImpl
{
  Bool _compatibilityMode; // true: the r18_compatibility generation of GLSL and texture
};

inline constexpr UInt32 kKaleidonNoiseComponentFlags = 176;
inline constexpr UInt kKaleidonNoiseComponentExtra = 8;

// The inits of the two classes; a null object pointer is left alone.
void SetCompatibilityModeOn(void* data);
void SetCompatibilityModeOff(void* data);
// Copies `_compatibilityMode`; always succeeds.
Result<void> CopyCompatibilityMode(void* destination, const void* source);

// Writes the four `KaleidonNoiseInterface` slots, each bound with `componentOffset`. With a
// copy target, first saves the `ObjectInterface` part and then the `KaleidonNoiseInterface` part
// into it as they stand. False when the class lacks either part.
Bool FillKaleidonNoiseMethodTable(ClassObject* cls, Int componentOffset, MethodEntry* copyTarget);

// The component's callbacks in the record's order, with `init` as the init.
ComponentCallbacks MakeKaleidonNoiseCallbacks(void (*init)(void* data));

// The noise family's locations of the host's errors in making and registering a noise class.
inline constexpr ClassEntryLocations kNoiseClassLocations = {
  {"frameworks/core.framework/source/yarbo/module.h", 871, 0},
  {"frameworks/core.framework/source/yarbo/object.h", 1265, 0},
  {"frameworks/core.framework/source/yarbo/datatype.h", 1723, 0},
};

} // namespace yarbo
