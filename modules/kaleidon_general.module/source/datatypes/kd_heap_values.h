// The heap forms (slots 7 and 14 to 19, 22) of a data type whose values are made, destroyed,
// copied and compared by `Traits`:
//
//   struct Traits {
//     using Value = ...;
//     static void Construct(Value& value);                 // the default value
//     static void Destroy(Value& value);                   // what `Destruct` does for one value
//     static Result<void> Copy(Value& destination, const Value& source);
//     static Bool IsEqual(const Value& a, const Value& b);
//   };
//
// A heap value lives alone in a host block of the value's size, with the block's count word in
// front of it. A location is a pointer-sized word that holds a heap value or null. Writing a
// location that holds a value releases that value first (one reference: the value is freed
// with its last); an empty source copies or clones to an empty destination; on an allocation
// failure the destination location is left as it was.
#pragma once

#include "kd_datatype_bodies.h"
#include "yarbo/result.h"
#include "yarbo/system_interface.h"

namespace yarbo {

template <typename Traits> struct HeapValueOperations
{
  using Value = typename Traits::Value;

  static void DestroyHeapValue(void* value) { Traits::Destroy(*static_cast<Value*>(value)); }

  // Drops the location's reference to `value`; the last one destroys and frees it.
  static void Release(void* value)
  {
    if (value && DropReference(value))
      SystemInterface::FreeWithDestructorI(value, DestroyHeapValue);
  }

  // A new default value from a block made at `location`, or null.
  static Value* Make(const SourceLocation& location)
  {
    auto* value = static_cast<Value*>(SystemInterface::Alloc(sizeof(Value), location));
    if (value)
      Traits::Construct(*value);
    return value;
  }

  // Stores `value` at `location`, releasing the location's reference to what it held.
  static void Store(void** location, void* value)
  {
    void* previous = *location;
    *location = value;
    Release(previous);
  }

  static void RemoveReference(DataType, const void* value) { Release(const_cast<void*>(value)); }

  static Result<void*>* NewHeapValue(Result<void*>* result, DataType)
  {
    Value* value = Make(kNewHeapValueLocation);
    *result = value ? Result<void*>(value) : Result<void*>(MakeError(HostError::OutOfMemory, kOutOfMemoryLocation));
    return result;
  }

  static Result<void>* NewHeapValueAt(Result<void>* result, DataType, void** location)
  {
    Value* value = Make(kNewHeapValueAtLocation);
    if (!value)
    {
      *result = MakeError(HostError::OutOfMemory, kOutOfMemoryLocation);
      return result;
    }
    Store(location, value);
    *result = Ok();
    return result;
  }

  static void DeleteHeapValue(DataType, void** location) { Store(location, nullptr); }

  // A new value at `destination` copied from `source`; the destination is left as it was when
  // it fails.
  static Result<void> Clone(void** destination, const Value& source)
  {
    Value* value = Make(kCloneHeapValueLocation);
    if (!value)
      return MakeError(HostError::OutOfMemory, kOutOfMemoryLocation);
    if (Result<void> copied = Traits::Copy(*value, source); !copied.IsOk())
    {
      SystemInterface::FreeWithDestructorI(value, DestroyHeapValue);
      return copied;
    }
    Store(destination, value);
    return Ok();
  }

  static Result<void>* CopyHeapValue(Result<void>* result, DataType, void** destination, void* const* source)
  {
    if (!*source)
      Store(destination, nullptr), *result = Ok();
    else if (!*destination)
      *result = Clone(destination, *static_cast<const Value*>(*source));
    else
      *result = Traits::Copy(*static_cast<Value*>(*destination), *static_cast<const Value*>(*source));
    return result;
  }

  static Result<void>* CloneHeapValue(Result<void>* result, DataType, void** destination, void* const* source)
  {
    if (!*source)
      Store(destination, nullptr), *result = Ok();
    else
      *result = Clone(destination, *static_cast<const Value*>(*source));
    return result;
  }

  // Each location owns its reference, also when both hold the same value; only the very same
  // location twice changes nothing.
  static void ReplaceHeapValue(DataType, void** destination, void** source)
  {
    if (destination == source)
      return;
    Store(destination, *source);
    *source = nullptr;
  }

  // Both empty: equal; one empty: not.
  static Bool IsEqualHeapValue(DataType, void* const* a, void* const* b)
  {
    if (!*a || !*b)
      return *a == *b;
    return Traits::IsEqual(*static_cast<const Value*>(*a), *static_cast<const Value*>(*b));
  }
};

} // namespace yarbo
