// The array forms (slots 1 to 5) of a data type whose values are made, destroyed, moved and
// copied one at a time by `Traits`:
//
//   struct Traits {
//     using Value = ...;
//     static void Construct(Value& value);                       // the default value
//     static void Destroy(Value& value);                         // what `Destruct` does for one value
//     static void MoveConstruct(Value& destination, Value& source);  // into raw memory
//     static void MoveAssign(Value& destination, Value& source);     // distinct values
//     static Result<void> Copy(Value& destination, const Value& source);
//   };
//
// A null first position does nothing (`MoveConstruct`: a null destination); a count of 0 or
// less does nothing; `MoveFrom` moves overlapping runs like `memmove`.
#pragma once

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

} // namespace yarbo
