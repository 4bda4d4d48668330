// Definitions that the host acts on at activation and unload, beyond the common record head.
//
// - A startable definition carries a start and an end callback: the host starts it at
//   activation (and the initializer hook on first use), ends it at unload, and resolves a
//   declaration of the same identifier and kind to its `_value`. Its record routine adds the
//   host mark RECORD_MARK_STARTABLE to the definition flags.
// - A registry entry is a startable definition whose start enters a value into a registry
//   and whose end erases it again (classes, data-type registrations).
// - A registry definition (kind 11) tells the host to create the registry, with the element
//   type that its accessor yields.
//
//   RegistryEntryDefinition s_entry;
//   DefineStartable(s_entry, RECORD_CLASS, kClassId, s_sourceFile, RegisterEntry, UnregisterEntry);
#pragma once

#include "yarbo/datatype.h"
#include "yarbo/records.h"
#include "yarbo/result.h"

namespace yarbo {

inline constexpr UInt32 RECORD_MARK_STARTABLE = 0x10000;

struct StartableDefinition : RecordHead
{
  UInt _reserved[2];
  void* _value; // what declarations of the same identifier and kind resolve to, once started
  // Called once at activation; an error leaves the definition unstarted and is reported.
  Result<void> (*_start)(StartableDefinition& self);
  // Called once at unload for a started definition; its result is not looked at.
  Result<void> (*_end)(StartableDefinition& self);
};

// The state that the host keeps in the `_word` of a startable definition.
inline constexpr UInt DEFINITION_STARTED = 1;

struct RegistryEntryDefinition : StartableDefinition
{
  void* _creator;     // the entry's own maker of the value (a class creator, a data-type getter)
  DataType _heldType; // the type of `_heldValue` while the entry holds one
  void* _heldValue;
  Id _key;        // the identifier under which the value was entered
  Id _registryId; // the registry it is entered into
};

struct RegistryDefinition : RecordHead
{
  UInt _reserved[2];
  LazyDataTypeHolder& (*_elementType)();
};

// A reference-type definition: binds an interface declaration to the name of its reference
// class. Its kind and identifier are copied from the declaration when the definition is made.
struct InterfaceDeclaration;
struct ReferenceTypeDefinition : RecordHead
{
  UInt _reserved;
  const InterfaceDeclaration* _declaration;
  UInt _notPlaced;                 // 0x8000000000000000
  const char* _referenceClassName; // e.g. "yarbo::KaleidonNoiseRef"
};

inline constexpr UInt32 RECORD_FLAG_REFERENCE_TYPE = 0x40000;

// `Define` of the kind and identifier that `declaration` holds at this moment, with
// RECORD_FLAG_REFERENCE_TYPE, then the declaration and the class name.
void DefineReferenceType(ReferenceTypeDefinition& record, const InterfaceDeclaration& declaration,
                         SourceFileRecord& owner, const char* referenceClassName);

// `Define` with the startable mark, then the callbacks.
void DefineStartable(StartableDefinition& record, UInt32 kind, const Id& id, SourceFileRecord& owner,
                     Result<void> (*start)(StartableDefinition&), Result<void> (*end)(StartableDefinition&),
                     UInt32 flags = 0);

// `Define` of kind 11 without flags, then the element-type accessor.
void DefineRegistryRecord(RegistryDefinition& record, const Id& id, SourceFileRecord& owner,
                          LazyDataTypeHolder& (*elementType)());

} // namespace yarbo
