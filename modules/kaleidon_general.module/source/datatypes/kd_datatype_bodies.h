// Operation bodies that several of the module's data types share, each written once, and the
// host locations that the data-type operations report and allocate with.
#pragma once

#include "yarbo/datatype.h"
#include "yarbo/text.h"

namespace yarbo {

inline constexpr SourceLocation kNewHeapValueLocation = {"frameworks/core.framework/source/yarbo/datatypefunctions.h",
                                                         120, 0};
inline constexpr SourceLocation kNewHeapValueAtLocation = {"frameworks/core.framework/source/yarbo/datatypefunctions.h",
                                                           182, 0};
inline constexpr SourceLocation kCloneHeapValueLocation = {"frameworks/core.framework/source/yarbo/datatypefunctions.h",
                                                           190, 0};
inline constexpr SourceLocation kOutOfMemoryLocation = {"frameworks/core.framework/source/yarbo/utilities/resultbase.h",
                                                        1228, 0};
inline constexpr SourceLocation kCompareLocation = {"frameworks/core.framework/source/yarbo/utilities/compare.h", 180,
                                                    0};
inline constexpr SourceLocation kEqualityLocation = {"frameworks/core.framework/source/yarbo/utilities/compare.h", 221,
                                                     0};

// Slot 10 of every type: reports "Stop" and gives -2.
Int32 CompareUnsupported(DataType, const void* a, const void* b);
// Slot 6 of every type: adds 16 to the count word in front of the heap value.
void AddHeapValueReference(DataType, const void* value);
// Slot 20 of every type: the destination location takes the source's pointer and the source
// location becomes null. The destination's reference to what it held before is released
// through the type's `DeleteHeapValue`, also when that is the value that moves in (each
// location owns a reference); the same location twice changes nothing.
void TakeHeldPointer(DataType type, void** destination, void** source);
// Slot 21 of every type: the pointer held at the location.
void* GetHeldPointer(DataType, void* const* location);
// Slot 8 of types without a text of their own: "nullptr", or the value's address in hexadecimal.
String* ToStringAsAddress(String* result, DataType, const void* value, const void* formatOptions);
// Slots 9 and 22 of types without equality: report "Stop" and give false.
Bool IsEqualUnsupported(DataType, const void* a, const void* b, Int32 mode);
Bool IsEqualHeapValueUnsupported(DataType, void* const* a, void* const* b);
// Slot 2 of types that own nothing.
void EmptyFunction(DataType, void* first, Int stride, Int count);

} // namespace yarbo
