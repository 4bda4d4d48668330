/*
 * Makes type records permanent, runs their operations on single values and takes apart what a
 * record holds. A record becomes permanent through two marks that belong together:
 * `VALUEKIND_GLOBALLY_REFERENCED` in its value kind and `kPermanentCount` in its count word.
 * Clients reach these functions and the host's type lookups through `kDataTypeLibTable`.
 */
#include "host/registry/datatypes.h"

#include <atomic>
#include <utility>

#include "host/text/format.h"
#include "yarbo/diagnostics.h"
#include "yarbo/id_reference.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {

void InitializeLazyDataType(LazyDataTypeHolder& holder, Bool report)
{
  if (holder._type)
    return;
  // Compared by pointer with the error current after the creator has run. Without this, an error
  // left from earlier work would be taken for the cause of this failure.
  const Error before = SystemInterface::GetCurrentError();
  if (const DataTypeRecord* type = holder._creator ? holder._creator() : nullptr)
  {
    if (!IsPermanent(type))
    {
      auto* record = const_cast<DataTypeRecord*>(type);
      record->_valueKind |= VALUEKIND_GLOBALLY_REFERENCED;
      std::atomic_ref<Int>(CountWordOf(record)).store(kPermanentCount, std::memory_order_release);
    }
    // Stored after the marks are set, so the holder doesn't refer to a record that is still
    // counted.
    holder._type = type;
    return;
  }
  // The cause is the error the creation made current; a creation that made none gets the
  // generic one.
  Error error = SystemInterface::GetCurrentError();
  if (error.IsNull() || error.Get() == before.Get())
    error = MakeError(HostError::UnregisteredDataType, YARBO_HERE);
  if (!report)
    return;
  const FormatArg arg(error);
  const std::string line = FormatToUtf8("Error while initializing data type: @", &arg, 1);
  DiagnosticOutput(OUTPUT_DIAGNOSTIC, line.c_str(), 0, nullptr);
}

// One value is an array of count 1. Only index 0 is touched, so a stride of 0 does.
Result<void> CopyValue(DataType type, void* destination, const void* source)
{
  if (!type || !destination || !source)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  Result<void> result;
  type->_operations._copyFrom(&result, type, destination, 0, source, 0, 1);
  return result;
}

void DestroyValue(DataType type, void* value)
{
  if (type && value)
    type->_operations._destruct(type, value, 0, 1);
}

// Returns the record itself, not a copy. Its flag and count word are written, so it must lie in
// writable memory.
Result<DataType> GetDataTypeForRecord(const DataTypeRecord* record)
{
  if (!record)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  auto* writable = const_cast<DataTypeRecord*>(record);
  std::atomic_ref<UInt> valueKind(writable->_valueKind);
  if ((valueKind.load(std::memory_order_acquire) & VALUEKIND_GLOBALLY_REFERENCED) == 0)
    AddReference(record);
  // Both words always receive the same values, so repeated or concurrent calls agree.
  valueKind.fetch_or(VALUEKIND_GLOBALLY_REFERENCED, std::memory_order_acq_rel);
  std::atomic_ref<Int>(CountWordOf(record)).store(kPermanentCount, std::memory_order_release);
  return record;
}

// Each word is cleared as its block is released and the array is reset to empty, so a second
// cleanup finds neither again. The identifier is emptied only if it owns its characters; otherwise
// the record keeps it.
void CleanupDataTypeRecord(DataTypeRecord* record)
{
  if (!record)
    return;
  for (void*& word : record->_hostWords)
    ReleaseBlock(std::exchange(word, nullptr));
  if (record->_hostArray._elements)
    SystemInterface::Free(record->_hostArray._elements);
  record->_hostArray = {};
  ReleaseIdReference(record->_id);
  if (record->_id.OwnsChars())
    record->_id = Id{};
}

// The creator fills a local pair, and the holder is written only after it succeeds, with the state
// last. A failed call thus leaves the holder as it was, and the next call runs the creator again.
Result<void> PrivateGetNamedTupleMembers(const ExportRecord&, NamedTupleHolder& holder, NamedTupleCreator creator)
{
  if (holder._state == kNamedTupleComplete)
    return Ok();
  if (!creator)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  DataType pair[2] = {};
  if (Result<void> created = creator(pair); !created.IsOk())
    return created;
  holder._types[0] = pair[0];
  holder._types[1] = pair[1];
  holder._state = kNamedTupleComplete;
  return Ok();
}

void AcquireDataType(DataType type)
{
  AddReference(type);
}

void ReleaseDataType(DataType type)
{
  if (type)
    (void)DropReference(type);
}

// The slots are filled by position, so the order must stay that of the table's type.
const DataTypeLibInterfaceTable kDataTypeLibTable = {
  GetClassReferenceType,
  GetComponentDescriptorType,
  GetDataTypeType,
  PrivateGetPrimaryDataTypeType,
  InitializeLazyDataType,
  CopyValue,
  DestroyValue,
  ReleaseDataType,
  GetDataTypeForRecord,
  CleanupDataTypeRecord,
  GetCStringType,
  GetReferenceType,
  PrivateGetNamedTupleMembers,
};

} // namespace yarbo::host
