// `DataSerializeInterface`: member descriptions. A value type's `DescribeIO` (or a component's)
// reports each member it stores through one `DescribeElement` call on the describer it was
// given; the host's describers build storage layouts from these calls.
//
//   Result<void> r = DataSerializeInterface::DescribeElement(describer, "_count", uint32Type,
//                                                            offsetof(Foo, _count), nullptr, 0,
//                                                            nullptr, nullptr);
//   if (!r.IsOk()) return r;          // the first error ends the description
#pragma once

#include "yarbo/base.h"
#include "yarbo/datatype.h"
#include "yarbo/host_interface.h"
#include "yarbo/result.h"

namespace yarbo {

// How a describer reads an array member: the number of elements, their first byte and their
// type; and, for an array that may be changed through its view, how it grows and shrinks (null
// in a table of an array that is only read). The host serves the layouts of its own arrays
// (`ArrayLayout`).
struct ArrayInterface
{
  Int (*_getCount)(const void* array);
  const void* (*_getData)(const void* array);
  DataType (*_getElementType)();
  // Sets the count; new elements get their default. False, and the array unchanged, when it
  // cannot grow.
  Bool (*_resize)(void* array, Int count);
  // `count` new default elements before `index`; the first of them, or null (array unchanged).
  void* (*_insert)(void* array, Int index, Int count);
  // One new default element at the end, or null (array unchanged).
  void* (*_append)(void* array);
  // Destroys `count` elements from `index` and closes the gap; false for a range outside.
  Bool (*_erase)(void* array, Int index, Int count);
  // Destroys every element and frees the storage: the array is empty.
  void (*_reset)(void* array);
};

// What a view provider hands out: the table that serves the member's kind of array, and the
// member itself.
struct ArrayView
{
  const ArrayInterface* _interface;
  const void* _array;
};

// Given the member's address, stores its view into `out`; does nothing when `out` is null.
using ArrayViewProvider = void (*)(const void* member, ArrayView* out);

// The flag of a member that is described as an array through its element type and a view.
inline constexpr UInt32 DESCRIBE_FLAG_ARRAY = 2048;

// The host arrays whose views the host serves.
enum class ArrayLayout : UInt32
{
  BaseArrayOfBytes,     // `BaseArray<UChar>`: pointer, count, capacity
  BufferedArrayOfBytes, // `BufferedByteArray`: inline buffer, pointer, count, capacity
};

// One call of `DescribeElement`, as the describer receives it. `_offset` is the member's
// position in the described value (or component data), in bytes.
struct DescribedElement
{
  const char* _name;
  DataType _type;
  Int _offset;
  ArrayViewProvider _view;
  UInt32 _flags;
  const void* _extra1;
  const void* _extra2;
};

// A describer: the host object that `DescribeIO` is given. `DescribeElement` hands each call to
// `_describeElement`; what the describer does with it is its own.
struct Describer
{
  Result<void> (*_describeElement)(Describer& self, const DescribedElement& element);
};

// - `DescribeElement(describer, name, type, offset, view, flags, extra1, extra2)`: one member
//   for `describer`; its result is the describer's. Null-pointer error for a null describer or
//   name (nothing is reported then). A null `type` is passed on: it is how a description names
//   a type that could not be resolved.
// - `GetArrayInterface(layout)`: the host's table for an array of that layout; null for an
//   unknown layout.
#define YARBO_DATASERIALIZE_INTERFACE_METHODS(M)                                                                       \
  M(Result<void>, DescribeElement,                                                                                     \
    (void* describer, const char* name, DataType type, Int offset, ArrayViewProvider view, UInt32 flags,               \
     const void* extra1, const void* extra2),                                                                          \
    (describer, name, type, offset, view, flags, extra1, extra2))                                                      \
  M(const ArrayInterface*, GetArrayInterface, (ArrayLayout layout), (layout))

YARBO_HOST_INTERFACE(DataSerializeInterface, "net.yarbo.interface.dataserialize", YARBO_DATASERIALIZE_INTERFACE_METHODS)

} // namespace yarbo
