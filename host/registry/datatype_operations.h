// The 22 operations of a host data type, generated from a traits class:
//
//   struct Traits {
//     using Value = ...;                                  // zero bits are the default value
//     static void Copy(Value& destination, const Value& source);
//     static void Destroy(Value& value);                  // releases what the value owns
//     static Bool IsEqual(const Value& a, const Value& b);
//     static Int32 Compare(const Value& a, const Value& b);
//     static UInt Hash(const Value& value);
//     static String ToString(const Value& value);
//   };
//
// Moves take the bits and leave the source at the default value. Heap values live alone in a
// host block of the value's size, with the block's count word in front of it; the last release
// destroys and frees. A location is a pointer-sized word that holds a heap value or null, and
// owns one reference to what it holds, also when another location holds the same value.
#pragma once

#include <cstring>
#include <utility>

#include "yarbo/datatype.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo::host {

template <typename Traits> struct HostTypeOperations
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
  static void TakeBits(Value& destination, Value& source)
  {
    std::memcpy(static_cast<void*>(&destination), &source, sizeof(Value));
    std::memset(static_cast<void*>(&source), 0, sizeof(Value));
  }

  static void Construct(DataType, void* first, Int stride, Int count)
  {
    for (Int i = 0; first && i < count; ++i)
      std::memset(static_cast<void*>(&At(first, stride, i)), 0, sizeof(Value));
  }
  static void Destruct(DataType, void* first, Int stride, Int count)
  {
    for (Int i = 0; first && i < count; ++i)
      Traits::Destroy(At(first, stride, i));
  }
  static void MoveConstruct(DataType, void* dst, Int dstStride, void* src, Int srcStride, Int count)
  {
    for (Int i = 0; dst && i < count; ++i)
      TakeBits(At(dst, dstStride, i), At(src, srcStride, i));
  }
  static void MoveAssign(Value& destination, Value& source)
  {
    Traits::Destroy(destination);
    TakeBits(destination, source);
  }
  // Overlapping ranges move like `memmove`.
  static void MoveFrom(DataType, void* dst, Int dstStride, void* src, Int srcStride, Int count)
  {
    if (dst == src || count <= 0)
      return;
    if (src > dst)
      for (Int i = 0; i < count; ++i)
        MoveAssign(At(dst, dstStride, i), At(src, srcStride, i));
    else
      for (Int i = count - 1; i >= 0; --i)
        MoveAssign(At(dst, dstStride, i), At(src, srcStride, i));
  }
  static Result<void>* CopyFrom(Result<void>* result, DataType, void* dst, Int dstStride, const void* src,
                                Int srcStride, Int count)
  {
    for (Int i = 0; i < count; ++i)
      Traits::Copy(At(dst, dstStride, i), At(src, srcStride, i));
    *result = Ok();
    return result;
  }
  static void DestroyHeapValue(void* value) { Traits::Destroy(*static_cast<Value*>(value)); }
  static void AddHeapReference(DataType, const void* value) { AddReference(value); }
  // Drops one reference to `value`; the last one destroys and frees it.
  static void Release(const void* value)
  {
    if (value && DropReference(value))
      SystemInterface::FreeWithDestructorI(const_cast<void*>(value), DestroyHeapValue);
  }
  static void RemoveHeapReference(DataType, const void* value) { Release(value); }
  static String* ToString(String* result, DataType, const void* value, const void*)
  {
    *result = value ? Traits::ToString(*static_cast<const Value*>(value)) : ConstString("nullptr");
    return result;
  }
  static Bool IsEqual(DataType, const void* a, const void* b, Int32)
  {
    return Traits::IsEqual(*static_cast<const Value*>(a), *static_cast<const Value*>(b));
  }
  static Int32 Compare(DataType, const void* a, const void* b)
  {
    return Traits::Compare(*static_cast<const Value*>(a), *static_cast<const Value*>(b));
  }
  static UInt GetHashCode(DataType, const void* value) { return Traits::Hash(*static_cast<const Value*>(value)); }
  static UniqueHash* GetUniqueHashCode(UniqueHash* result, DataType, const void* value)
  {
    const UInt h = Traits::Hash(*static_cast<const Value*>(value));
    *result = UniqueHash{h, ~h};
    return result;
  }
  // A host value is a leaf of every description: it has no members to report.
  static Result<void>* DescribeIO(Result<void>* result, DataType, void*)
  {
    *result = Ok();
    return result;
  }
  static Result<void*>* NewHeapValue(Result<void*>* result, DataType)
  {
    void* value = SystemInterface::Alloc(sizeof(Value), YARBO_HERE);
    *result = value ? Result<void*>(value) : Result<void*>(MakeError(HostError::OutOfMemory, YARBO_HERE));
    return result;
  }
  static Result<void>* NewHeapValueAt(Result<void>* result, DataType type, void** location)
  {
    Result<void*> value(nullptr);
    NewHeapValue(&value, type);
    *location = value.GetValue();
    *result = value.IsOk() ? Ok() : Result<void>(value.GetError());
    return result;
  }
  static void DeleteHeapValue(DataType, void** location) { Release(std::exchange(*location, nullptr)); }
  static Result<void>* CopyHeapValue(Result<void>* result, DataType, void** dst, void* const* src)
  {
    if (!*dst || !*src)
      *result = MakeError(HostError::NullPtr, YARBO_HERE);
    else
    {
      Traits::Copy(*static_cast<Value*>(*dst), *static_cast<const Value*>(*src));
      *result = Ok();
    }
    return result;
  }
  // A destination that holds a value is refused (nothing changes).
  static Result<void>* CloneHeapValue(Result<void>* result, DataType type, void** dst, void* const* src)
  {
    if (*dst || !*src)
    {
      *result = *dst ? MakeError(HostError::IllegalArgument, YARBO_HERE) : MakeError(HostError::NullPtr, YARBO_HERE);
      return result;
    }
    NewHeapValueAt(result, type, dst);
    if (result->IsOk())
      Traits::Copy(*static_cast<Value*>(*dst), *static_cast<const Value*>(*src));
    return result;
  }
  // Replace and move alike: the destination's reference is released, also when the source
  // holds the same value, and the source's moves in; only the very same location twice
  // changes nothing.
  static void TakeHeapValue(DataType, void** dst, void** src)
  {
    if (dst != src)
      Release(std::exchange(*dst, std::exchange(*src, nullptr)));
  }
  static void* GetHeapValue(DataType, void* const* location) { return *location; }
  static Bool IsEqualHeapValue(DataType, void* const* a, void* const* b)
  {
    if (!*a || !*b)
      return *a == *b;
    return Traits::IsEqual(*static_cast<const Value*>(*a), *static_cast<const Value*>(*b));
  }

  static constexpr DataTypeOperations kOperations = {
    Construct,           Destruct,      MoveConstruct,  MoveFrom,         CopyFrom,      AddHeapReference,
    RemoveHeapReference, ToString,      IsEqual,        Compare,          GetHashCode,   GetUniqueHashCode,
    DescribeIO,          NewHeapValue,  NewHeapValueAt, DeleteHeapValue,  CopyHeapValue, CloneHeapValue,
    TakeHeapValue,       TakeHeapValue, GetHeapValue,   IsEqualHeapValue,
  };
};

} // namespace yarbo::host
