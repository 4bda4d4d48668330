// The array forms (slots 1 to 5) of a data type whose values are made, destroyed, moved and
// copied one at a time by `Traits`, and `MakeValueTypeOperations`, the whole table of such a type
// from those forms, its heap forms (kd_heap_values.h), the shared bodies and its own slots:
//
//   struct Traits {
//     using Value = ...;
//     static void Construct(Value& value);                       // the default value
//     static void Destroy(Value& value);                         // what `Destruct` does for one value
//     static void MoveConstruct(Value& destination, Value& source);  // into raw memory
//     static void MoveAssign(Value& destination, Value& source);     // distinct values
//     static Result<void> Copy(Value& destination, const Value& source);
//     static Bool IsEqual(const Value& a, const Value& b);  // for `HeapValueOperations::IsEqualHeapValue`
//   };
//
// A null first position does nothing (`MoveConstruct`: a null destination); a count of 0 or
// less does nothing; `MoveFrom` moves overlapping runs like `memmove`.
#pragma once

#include "kd_datatype_bodies.h"
#include "kd_heap_values.h"
#include "yarbo/datatype.h"
#include "yarbo/result.h"

namespace yarbo {

template <typename Traits> struct ArrayForms
{
  using Value = typename Traits::Value;

  static Value& At(void* first, Int stride, Int i)
  {
    return *reinterpret_cast<Value*>(static_cast<char*>(first) + i * stride);
  }
  static const Value& At(const void* first, Int stride, Int i)
  {
    return *reinterpret_cast<const Value*>(static_cast<const char*>(first) + i * stride);
  }

  static void Construct(DataType, void* first, Int stride, Int count)
  {
    for (Int i = 0; first && i < count; ++i)
      Traits::Construct(At(first, stride, i));
  }
  static void Destruct(DataType, void* first, Int stride, Int count)
  {
    for (Int i = 0; first && i < count; ++i)
      Traits::Destroy(At(first, stride, i));
  }
  static void MoveConstruct(DataType, void* dst, Int dstStride, void* src, Int srcStride, Int count)
  {
    for (Int i = 0; dst && i < count; ++i)
      Traits::MoveConstruct(At(dst, dstStride, i), At(src, srcStride, i));
  }
  static void MoveOne(Value& destination, Value& source)
  {
    if (&destination != &source)
      Traits::MoveAssign(destination, source);
  }
  static void MoveFrom(DataType, void* dst, Int dstStride, void* src, Int srcStride, Int count)
  {
    if (dst == src || count <= 0)
      return;
    if (src > dst)
      for (Int i = 0; i < count; ++i)
        MoveOne(At(dst, dstStride, i), At(src, srcStride, i));
    else
      for (Int i = count - 1; i >= 0; --i)
        MoveOne(At(dst, dstStride, i), At(src, srcStride, i));
  }
  static Result<void>* CopyFrom(Result<void>* result, DataType, void* dst, Int dstStride, const void* src,
                                Int srcStride, Int count)
  {
    *result = Ok();
    for (Int i = 0; i < count && result->IsOk(); ++i)
      *result = Traits::Copy(At(dst, dstStride, i), At(src, srcStride, i));
    return result;
  }
};

// The slots that a type fills with bodies of its own or chosen for it.
struct OwnOperations
{
  void (*_destruct)(DataType, void* first, Int stride, Int count); // often `ArrayForms::Destruct`
  String* (*_toString)(String* result, DataType, const void* value, const void* formatOptions);
  Bool (*_isEqual)(DataType, const void* a, const void* b, Int32 mode);
  UInt (*_getHashCode)(DataType, const void* value);
  UniqueHash* (*_getUniqueHashCode)(UniqueHash* result, DataType, const void* value);
  Result<void>* (*_describeIO)(Result<void>* result, DataType, void* describer);
  // Often the heap form, which compares the held values with the traits' `IsEqual`.
  Bool (*_isEqualHeapValue)(DataType, void* const* a, void* const* b);
};

template <typename Traits> constexpr DataTypeOperations MakeValueTypeOperations(const OwnOperations& own)
{
  using Forms = ArrayForms<Traits>;
  using Heap = HeapValueOperations<Traits>;
  DataTypeOperations operations = {};
  operations._construct = Forms::Construct;
  operations._destruct = own._destruct;
  operations._moveConstruct = Forms::MoveConstruct;
  operations._moveFrom = Forms::MoveFrom;
  operations._copyFrom = Forms::CopyFrom;
  operations._addReference = AddHeapValueReference;
  operations._removeReference = Heap::RemoveReference;
  operations._toString = own._toString;
  operations._isEqual = own._isEqual;
  operations._compare = CompareUnsupported;
  operations._getHashCode = own._getHashCode;
  operations._getUniqueHashCode = own._getUniqueHashCode;
  operations._describeIO = own._describeIO;
  operations._newHeapValue = Heap::NewHeapValue;
  operations._newHeapValueAt = Heap::NewHeapValueAt;
  operations._deleteHeapValue = Heap::DeleteHeapValue;
  operations._copyHeapValue = Heap::CopyHeapValue;
  operations._cloneHeapValue = Heap::CloneHeapValue;
  operations._replaceHeapValue = Heap::ReplaceHeapValue;
  operations._moveHeapValue = TakeHeldPointer;
  operations._getHeapValue = GetHeldPointer;
  operations._isEqualHeapValue = own._isEqualHeapValue;
  return operations;
}

} // namespace yarbo
