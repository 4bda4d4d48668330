// The host's data-type library: `DataTypeLibInterface`, and the host's own types.
//
// The host's types are static records with the permanent count: the class reference
// (`kClassReferenceTypeId`), the component descriptor, the `DataType` type, `Id` and the
// primaries "int32", "uint32", "int64", "uint64", "float32", "float64", "bool", "char", "uchar" (see
// yarbo/primary_datatypes.h). Values are handled only through a record's operations.
//
// References to data types: a permanent record is never counted nor freed; the count of any
// other record goes up and down with `AcquireDataType` and `ReleaseDataType`, but the host
// allocates no records, so no release frees one.
#pragma once

#include "yarbo/datatype.h"

namespace yarbo::host {

DataType GetClassReferenceType();
DataType GetComponentDescriptorType();
DataType GetDataTypeType();
// The host type with identifier `id`, or null.
DataType PrivateGetPrimaryDataTypeType(const Id& id);
// See `DataTypeLibInterface`.
DataType GetCStringType();
DataType GetReferenceType(const Id& interfaceId);
Result<void> PrivateGetNamedTupleMembers(const ExportRecord& module, NamedTupleHolder& holder,
                                         NamedTupleCreator creator);

// Does nothing when `holder` already has a type. Otherwise calls its creator once: a type it
// gives is made permanent (count word `kPermanentCount`, `VALUEKIND_GLOBALLY_REFERENCED`) and
// stored, so that releasing it never frees it. On failure (no creator, or the creator gives null)
// the holder stays empty, so that the next call tries again; `net.yarbo.error.unregistereddatatype`
// becomes the thread's current error, and with `report` the diagnostic line (no location)
// "Error while initializing data type: @" is printed with the error's text in place of the @.
void InitializeLazyDataType(LazyDataTypeHolder& holder, Bool report);

// Copy-assigns one value of `type` from `source` to the constructed `destination`.
Result<void> CopyValue(DataType type, void* destination, const void* source);
// Releases what one value of `type` owns; the value's memory is the caller's.
void DestroyValue(DataType type, void* value);

// See `DataTypeLibInterface`.
Result<DataType> GetDataTypeForRecord(const DataTypeRecord* record);
void CleanupDataTypeRecord(DataTypeRecord* record);

void AcquireDataType(DataType type);
void ReleaseDataType(DataType type);

// The host's types in the order they enter "net.yarbo.registry.datatypes".
Int GetHostDataTypeCount();
DataType GetHostDataTypeAt(Int index);

extern const DataTypeLibInterfaceTable kDataTypeLibTable;

} // namespace yarbo::host
