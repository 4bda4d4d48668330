// How a binary publishes its value types: a static `DataTypeRecord` per type, a getter that
// hands out a `DataType` of it, and a `DataTypeRegistration` entity that enters the type into
// "net.yarbo.registry.datatypes" at activation and erases it at unload.
//
//   StaticBlock<DataTypeRecord> s_fooRecord = {};
//   const Bool s_fooFilled = FillDataTypeRecord(s_fooRecord, {kFooId, sizeof(Foo), ...});
//   DataTypeRegistration s_fooRegistration;
//   const Bool s_fooRegistered = DefineDataTypeRegistration(s_fooRegistration, s_sourceFile, GetFooType);
#pragma once

#include "yarbo/datatype.h"
#include "yarbo/definitions.h"
#include "yarbo/refcount.h"

namespace yarbo {

// (location, key) -> the type; the binary's getters read neither.
using DataTypeGetter = Result<DataType> (*)(const SourceLocation& location, const Id* key);

// The entity: kind 4 under the type's identifier; `_creator` is the getter, `_heldType` and
// `_heldValue` the held value (a heap value of the host's `DataType` type holding the type),
// `_key` the identifier it is entered under, `_registryId` "net.yarbo.registry.datatypes".
using DataTypeRegistration = RegistryEntryDefinition;

inline constexpr Id kDataTypeRegistryIdentifier = MakeId("net.yarbo.registry.datatypes");

// Fills a zeroed static record with `contents` and count word 0, and schedules its exit step
// (the host's `CleanupDataTypeRecord`) for unload.
Bool FillDataTypeRecord(StaticBlock<DataTypeRecord>& record, const DataTypeRecord& contents);

// Defines the entity of a type whose getter is `getter`, appended to `file`'s definitions, and
// schedules its exit step for unload (frees owned identifiers, deletes a value still held).
Bool DefineDataTypeRegistration(DataTypeRegistration& entry, const Id& id, SourceFileRecord& file,
                                DataTypeGetter getter);

// The host's generic start and end of a registry entry of this kind.
Result<void> RegisterRegistryEntry(StartableDefinition& entry);
Result<void> UnregisterRegistryEntry(StartableDefinition& entry);

// Links the binary's lazily filled holder of the host's primary `DataType` type (which the
// starts use) into `module`'s list of lazy initialisers. Once, after the registrations.
void RegisterDataTypeTypeHolder(ModuleRecord& module);

// The getter of the record `record`: `DataTypeLibInterface::GetDataTypeForRecord`.
template <StaticBlock<DataTypeRecord>& record> Result<DataType> GetDataTypeOf(const SourceLocation&, const Id*)
{
  return DataTypeLibInterface::GetDataTypeForRecord(&record._value);
}

} // namespace yarbo
