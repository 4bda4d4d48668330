// `GrowableArray<T>`: the host's growable array of three words, in this order: the pointer to
// the first element, the count (64-bit signed) and the capacity (64-bit signed). Empty means a
// pointer at the array itself (its own first word, never null), count and capacity 0. With a
// capacity above 0 the array owns one host block with room for that many elements, of which the
// first `count` are constructed.
//
// `GrowableArrayOperations<ElementTraits>` are the host's operations on such an array, made for
// one kind of element, which `ElementTraits` constructs, destroys and relocates:
//
//   struct ElementTraits {
//     using Value = ...;
//     static void Construct(Value& value);                 // a new element's default
//     static void Destroy(Value& value);                   // releases what the element owns
//     static void Relocate(Value& destination, Value& source); // moves into raw memory; the source
//   };                                                      // is destroyed afterwards
//
// An operation that cannot allocate leaves the array as it was.
#pragma once

#include <cstring>

#include "yarbo/base.h"
#include "yarbo/data_serialize.h"
#include "yarbo/system_interface.h"

namespace yarbo {

template <typename T> struct GrowableArray
{
  T* _data;
  Int _count;
  Int _capacity;

  void MakeEmpty()
  {
    _data = reinterpret_cast<T*>(this);
    _count = 0;
    _capacity = 0;
  }
  // Takes `source`'s elements and block without copying anything; `source` becomes empty.
  void TakeOver(GrowableArray& source)
  {
    _count = source._count;
    _capacity = source._capacity;
    _data = source._capacity > 0 ? source._data : reinterpret_cast<T*>(this);
    source.MakeEmpty();
  }
};

// The location of the host's array allocations.
inline constexpr SourceLocation kGrowableArrayLocation = {"frameworks/core.framework/source/yarbo/basearray.h", 1027,
                                                          0};

template <typename ElementTraits> struct GrowableArrayOperations
{
  using Value = typename ElementTraits::Value;
  using Array = GrowableArray<Value>;

  static Array& Of(void* array) { return *static_cast<Array*>(array); }
  static const Array& Of(const void* array) { return *static_cast<const Array*>(array); }

  static Int GetCount(const void* array) { return Of(array)._count; }
  static const void* GetData(const void* array) { return Of(array)._data; }

  // Room for at least `capacity` elements: a new block into which the elements are relocated.
  static Bool Reserve(Array& array, Int capacity)
  {
    if (capacity <= array._capacity)
      return true;
    Int grown = array._capacity < 4 ? 4 : array._capacity * 2;
    if (grown < capacity)
      grown = capacity;
    auto* block =
      static_cast<Value*>(SystemInterface::Alloc(grown * static_cast<Int>(sizeof(Value)), kGrowableArrayLocation));
    if (!block)
      return false;
    for (Int i = 0; i < array._count; ++i)
    {
      ElementTraits::Relocate(block[i], array._data[i]);
      ElementTraits::Destroy(array._data[i]);
    }
    if (array._capacity > 0)
      SystemInterface::Free(array._data);
    array._data = block;
    array._capacity = grown;
    return true;
  }

  // Sets the count: new elements get their default, removed ones are destroyed from the last.
  static Bool Resize(void* array, Int count)
  {
    Array& a = Of(array);
    if (count < 0 || !Reserve(a, count))
      return false;
    for (Int i = a._count; i < count; ++i)
      ElementTraits::Construct(a._data[i]);
    for (Int i = a._count - 1; i >= count; --i)
      ElementTraits::Destroy(a._data[i]);
    a._count = count;
    return true;
  }

  // `count` new default elements before `index` (0 to the count); the first of them, or null.
  static void* Insert(void* array, Int index, Int count)
  {
    Array& a = Of(array);
    if (index < 0 || index > a._count || count < 0 || !Reserve(a, a._count + count))
      return nullptr;
    for (Int i = a._count - 1; i >= index; --i)
    {
      ElementTraits::Relocate(a._data[i + count], a._data[i]);
      ElementTraits::Destroy(a._data[i]);
    }
    for (Int i = index; i < index + count; ++i)
      ElementTraits::Construct(a._data[i]);
    a._count += count;
    return a._data + index;
  }

  static void* Append(void* array) { return Insert(array, Of(array)._count, 1); }

  // Destroys the elements from `index` to `index + count` and closes the gap; a range outside
  // the array does nothing.
  static Bool Erase(void* array, Int index, Int count)
  {
    Array& a = Of(array);
    if (index < 0 || count < 0 || index + count > a._count)
      return false;
    for (Int i = index; i < index + count; ++i)
      ElementTraits::Destroy(a._data[i]);
    for (Int i = index + count; i < a._count; ++i)
    {
      ElementTraits::Relocate(a._data[i - count], a._data[i]);
      ElementTraits::Destroy(a._data[i]);
    }
    a._count -= count;
    return true;
  }

  // Destroys the elements from the last to the first, frees the block, leaves the array empty.
  static void Reset(void* array)
  {
    Array& a = Of(array);
    for (Int i = a._count - 1; i >= 0; --i)
      ElementTraits::Destroy(a._data[i]);
    if (a._capacity > 0)
      SystemInterface::Free(a._data);
    a.MakeEmpty();
  }

  // The table that a view of such an array hands out, with `elementType` naming its elements.
  static constexpr ArrayInterface MakeInterface(DataType (*elementType)())
  {
    return {GetCount, GetData, elementType, Resize, Insert, Append, Erase, Reset};
  }
};

// Bytes: new bytes are zero, relocation copies them.
struct ByteElementTraits
{
  using Value = UChar;
  static void Construct(UChar& value) { value = 0; }
  static void Destroy(UChar&) {}
  static void Relocate(UChar& destination, UChar& source) { destination = source; }
};

} // namespace yarbo
