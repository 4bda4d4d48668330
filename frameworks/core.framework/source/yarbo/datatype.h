// Data-type records: how a binary describes a value type to the host's data-type system.
#pragma once

#include "yarbo/base.h"
#include "yarbo/host_interface.h"
#include "yarbo/id.h"
#include "yarbo/records.h"
#include "yarbo/result.h"
#include "yarbo/text.h"

namespace yarbo {

struct DataTypeRecord;
using DataType = const DataTypeRecord*;

// 128-bit hash.
struct UniqueHash
{
  UInt _low, _high;
};

// The 22 operations, in slot order.
struct DataTypeOperations
{
  void (*_construct)(DataType, void* first, Int stride, Int count);
  void (*_destruct)(DataType, void* first, Int stride, Int count);
  void (*_moveConstruct)(DataType, void* dst, Int dstStride, void* src, Int srcStride, Int count);
  void (*_moveFrom)(DataType, void* dst, Int dstStride, void* src, Int srcStride, Int count);
  Result<void>* (*_copyFrom)(Result<void>* result, DataType, void* dst, Int dstStride, const void* src, Int srcStride,
                             Int count);
  void (*_addReference)(DataType, const void* heapValue);
  void (*_removeReference)(DataType, const void* heapValue);
  String* (*_toString)(String* result, DataType, const void* value, const void* formatOptions);
  Bool (*_isEqual)(DataType, const void* a, const void* b, Int32 mode);
  Int32 (*_compare)(DataType, const void* a, const void* b);
  UInt (*_getHashCode)(DataType, const void* value);
  UniqueHash* (*_getUniqueHashCode)(UniqueHash* result, DataType, const void* value);
  Result<void>* (*_describeIO)(Result<void>* result, DataType, void* describer);
  Result<void*>* (*_newHeapValue)(Result<void*>* result, DataType);
  Result<void>* (*_newHeapValueAt)(Result<void>* result, DataType, void** location);
  void (*_deleteHeapValue)(DataType, void** location);
  Result<void>* (*_copyHeapValue)(Result<void>* result, DataType, void** dst, void* const* src);
  Result<void>* (*_cloneHeapValue)(Result<void>* result, DataType, void** dst, void* const* src);
  void (*_replaceHeapValue)(DataType, void** dst, void** src);
  void (*_moveHeapValue)(DataType, void** dst, void** src);
  void* (*_getHeapValue)(DataType, void* const* location);
  Bool (*_isEqualHeapValue)(DataType, void* const* a, void* const* b);
};

// The record. Like every counted host block it has a count word in front of it (see
// `StaticBlock`); a static record carries 0 there until it is made permanent.
struct DataTypeRecord
{
  Id _id;
  Int _size;
  Int _alignment;
  UInt _valueKind;
  void* _hostWords[5];
  struct
  {
    void* _elements;
    Int _count;
    Int _capacity;
  } _hostArray;
  DataTypeOperations _operations;
  const char* _typeName;
  const ModuleRecord* _module;
};

inline constexpr UInt VALUEKIND_TRIVIALLY_CONSTRUCTIBLE = 0x4000000000ull;
inline constexpr UInt VALUEKIND_TRIVIALLY_DESTRUCTIBLE = 0x8000000000ull;
inline constexpr UInt VALUEKIND_TRIVIALLY_COPYABLE = 0x10000000000ull;
inline constexpr UInt VALUEKIND_GLOBALLY_REFERENCED = 0x1000000000000ull;

// What `PrivateGetNamedTupleMembers` fills once: two data types and two further words, and a
// state that is `kNamedTupleComplete` when filled. Its owner releases the two types at unload.
struct NamedTupleHolder
{
  DataType _types[2];
  void* _words[2];
  Int _state;
};
inline constexpr Int kNamedTupleComplete = 2;
// Given an output pair, stores the types there and reports success; given null, reports success.
using NamedTupleCreator = Result<void> (*)(DataType* pair);

// - `GetCStringType()`: the host's type of `CString` references ("net.yarbo.datatype.cstring").
// - `GetReferenceType(interfaceId)`: the host's type of strong references to objects of the host
//   interface `interfaceId`, named by that identifier; null for an interface without one.
// - `PrivateGetNamedTupleMembers(module, holder, creator)`: fills an incomplete `holder` from
//   `creator` and marks it complete; a complete holder is left alone. The creator's error is
//   returned and leaves the holder incomplete.
// - `GetDataTypeForRecord(record)`: a `DataType` of a binary's static record, which it makes
//   permanent on first use (`VALUEKIND_GLOBALLY_REFERENCED`, count word `kPermanentCount`), so
//   that releasing the type never frees the record. Never fails for a record.
// - `CleanupDataTypeRecord(record)`: the record's exit step at unload: releases what the host
//   keeps in its host words and host array, and the identifier's owned characters.
#define YARBO_DATATYPELIB_INTERFACE_METHODS(M)                                                                         \
  M(DataType, GetClassReferenceType, (), ())                                                                           \
  M(DataType, GetComponentDescriptorType, (), ())                                                                      \
  M(DataType, GetDataTypeType, (), ())                                                                                 \
  M(DataType, PrivateGetPrimaryDataTypeType, (const Id& id), (id))                                                     \
  M(void, InitializeLazyDataType, (LazyDataTypeHolder & holder, Bool report), (holder, report))                        \
  M(Result<void>, CopyValue, (DataType type, void* destination, const void* source), (type, destination, source))      \
  M(void, DestroyValue, (DataType type, void* value), (type, value))                                                   \
  M(void, ReleaseDataType, (DataType type), (type))                                                                    \
  M(Result<DataType>, GetDataTypeForRecord, (const DataTypeRecord* record), (record))                                  \
  M(void, CleanupDataTypeRecord, (DataTypeRecord * record), (record))                                                  \
  M(DataType, GetCStringType, (), ())                                                                                  \
  M(DataType, GetReferenceType, (const Id& interfaceId), (interfaceId))                                                \
  M(Result<void>, PrivateGetNamedTupleMembers,                                                                         \
    (const ExportRecord& module, NamedTupleHolder& holder, NamedTupleCreator creator), (module, holder, creator))

YARBO_HOST_INTERFACE(DataTypeLibInterface, "net.yarbo.interface.datatypelib", YARBO_DATATYPELIB_INTERFACE_METHODS)

} // namespace yarbo
