// Static interfaces: interfaces that a binary implements once, as a plain table of functions
// (no object), published by an implementation record that the host initializes at activation.
//
// An interface is listed once, as a method list in slot order. Each entry names the table's
// slot and the method; two slots may share a method name (overloads), their signatures differ:
//
//   #define YARBO_FOO_METHODS(M)
//     M(void, Start, Start, ())
//     M(void, NameChars, Name, (const char* name))
//     M(void, Name, Name, (const String& name))                                (one macro line)
//   YARBO_STATIC_INTERFACE(FooInterface, "net.yarbo.interface.foo", YARBO_FOO_METHODS)
//
// which gives `FooInterfaceTable` (the slots), `FooInterface::kId`, `kSlotCount`, the slot
// constants `kStartSlot`, `kNameCharsSlot`, ..., and the published method-name text
// `FooInterface::kMethodNames` ("Start@<hash>\0Name@<hash>\0Name@<hash>\0\0", hashes as for
// virtual interfaces).
//
// The implementation record (kind `RECORD_IMPLEMENTATION`) is a definition of the binary's:
// at activation the host fills its table with `_fillMethodTable`, then runs `_initialize`; a
// failed initialization is reported and leaves the implementation unpublished, and the rest of
// the module is activated. At unload the host runs `_free` (when there is one) of a published
// implementation. The host calls a published table from any thread.
#pragma once

#include "yarbo/at_exit.h"
#include "yarbo/class_interface.h"
#include "yarbo/records.h"
#include "yarbo/result.h"
#include "yarbo/virtual_interface.h"

namespace yarbo {

inline constexpr UInt32 RECORD_IMPLEMENTATION = 12;

struct ImplementationDefinition : RecordHead
{
  UInt _reserved[2];
  void* _value;                           // the table, once filled
  const InterfaceDeclaration* _interface; // what it implements
  const char* _name;                      // e.g. "FooBarImpl"
  void** _slots;
  Int _slotCount;
  void (*_fillMethodTable)(void** slots);
  Result<void> (*_initialize)();
  void (*_free)(); // null when the implementation has nothing to free
};

// The release of an implementation record at unload: the host no longer finds a table in it.
inline void ReleaseImplementationRecord(void* record)
{
  static_cast<ImplementationDefinition*>(record)->_value = nullptr;
}

// Defines `record` in `owner` under the identifier `interfaceId` of the interface it implements
// (whose declaration may not be filled yet), and registers its release at unload.
inline void DefineImplementation(ImplementationDefinition& record, const Id& interfaceId,
                                 const InterfaceDeclaration& interface, const char* name, SourceFileRecord& owner,
                                 UInt32 flags, void** slots, Int slotCount, void (*fillMethodTable)(void**),
                                 Result<void> (*initialize)(), void (*free)())
{
  Define(record, RECORD_IMPLEMENTATION, interfaceId, owner, flags);
  record._interface = &interface;
  record._name = name;
  record._slots = slots;
  record._slotCount = slotCount;
  record._fillMethodTable = fillMethodTable;
  record._initialize = initialize;
  record._free = free;
  RegisterAtExit(ReleaseImplementationRecord, &record);
}

#define YARBO_STATIC_SLOT(R, slot, name, params) R(*slot) params;
#define YARBO_STATIC_SIGNATURE(R, slot, name, params) {#name, #R " " #params},
#define YARBO_STATIC_SLOT_ENUM(R, slot, name, params) kSlotOf##slot,
#define YARBO_STATIC_SLOT_CONSTANT(R, slot, name, params) static constexpr ::yarbo::Int k##slot##Slot = kSlotOf##slot;

#define YARBO_STATIC_INTERFACE(Name, IdText, METHODS)                                                                  \
  inline constexpr ::yarbo::MethodSignatureText k##Name##Signatures[] = {METHODS(YARBO_STATIC_SIGNATURE)};             \
  inline constexpr auto k##Name##MethodNameText =                                                                      \
    ::yarbo::BuildMethodNames<::yarbo::MethodNamesLength(k##Name##Signatures)>(k##Name##Signatures);                   \
  struct Name##Table                                                                                                   \
  {                                                                                                                    \
    METHODS(YARBO_STATIC_SLOT)                                                                                         \
  };                                                                                                                   \
  struct Name                                                                                                          \
  {                                                                                                                    \
    static constexpr ::yarbo::Id kId = ::yarbo::MakeId(IdText);                                                        \
    static constexpr const char* kName = #Name;                                                                        \
    enum SlotOrder : ::yarbo::Int                                                                                      \
    {                                                                                                                  \
      METHODS(YARBO_STATIC_SLOT_ENUM) kSlotOrderEnd                                                                    \
    };                                                                                                                 \
    METHODS(YARBO_STATIC_SLOT_CONSTANT)                                                                                \
    static constexpr ::yarbo::Int kSlotCount = kSlotOrderEnd;                                                          \
    static constexpr const char* kMethodNames = k##Name##MethodNameText.data();                                        \
  };                                                                                                                   \
  static_assert(sizeof(Name##Table) == sizeof(void*) * Name::kSlotCount);

} // namespace yarbo
