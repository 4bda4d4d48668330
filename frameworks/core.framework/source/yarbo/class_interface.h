// Classes, components and method tables of the host's object system.
//
// A class aggregates components; each component brings object data (placed at an offset in
// every object of the class), callbacks, and a filler that writes its methods into the
// class's method table. The table has one part per implemented interface: an array of
// `MethodEntry`, one per slot, each a function and the adjustment that leads from the object
// to the component's data. A method is called with the object pointer plus that adjustment:
//
//   const MethodEntry* part = ClassInterface::FindMTable(object->_class, KaleidonNoiseInterface::kId);
//   CallMethod<void(const NoiseFunctionSet&, UInt32, CString&)>(object, part[0], set, mode, out);
#pragma once

#include <type_traits>
#include <utility>

#include "yarbo/base.h"
#include "yarbo/host_interface.h"
#include "yarbo/object.h"
#include "yarbo/records.h"
#include "yarbo/result.h"

namespace yarbo {

struct MethodEntry
{
  void* _function;
  Int _adjust;
};

// A virtual interface declaration (kind 1). Its method names are one text of zero-terminated
// "name@hash" strings in slot order, ended by an empty string; the number of names is the
// number of slots. `_base` is the one base's declaration when INTERFACE_FLAG_SINGLE_BASE is
// set, otherwise a null-ended list of base declarations (or null for none). The host writes
// `_interfaceOffset` and `_dataType`; the declaring binary's release frees the data type.
struct InterfaceDeclaration : RecordHead
{
  UInt _reserved[2];
  UInt _interfaceOffset;
  const DataTypeRecord* _dataType;
  const void* _base;
  const char* _methodNames;
  Id _secondId;
  const char* _name; // e.g. "yarbo.KaleidonNoiseInterface"
  UInt _reservedWord;
  UInt _allBits;
};

inline constexpr UInt32 INTERFACE_FLAG_SINGLE_BASE = 0x400;
// The interface offset of a declaration that the host has not placed yet.
inline constexpr UInt kInterfaceNotPlaced = 0x8000000000000000ull;

// The number of bases of `d` and the base at `index`.
constexpr Int GetInterfaceBaseCount(const InterfaceDeclaration& d)
{
  if (d._flags & INTERFACE_FLAG_SINGLE_BASE)
    return d._base ? 1 : 0;
  Int count = 0;
  if (const auto* list = static_cast<const InterfaceDeclaration* const*>(d._base))
    while (list[count])
      ++count;
  return count;
}
constexpr const InterfaceDeclaration* GetInterfaceBase(const InterfaceDeclaration& d, Int index)
{
  if (d._flags & INTERFACE_FLAG_SINGLE_BASE)
    return static_cast<const InterfaceDeclaration*>(d._base);
  return static_cast<const InterfaceDeclaration* const*>(d._base)[index];
}

// The filled declaration `idText` with `flags` (the declaration flag added, and
// INTERFACE_FLAG_SINGLE_BASE for one base), not yet owned or linked. Both identifiers are
// made from the text up to its terminating zero.
constexpr InterfaceDeclaration MakeInterfaceDeclaration(const char* idText, UInt32 flags, const void* base,
                                                        Bool singleBase, const char* methodNames, const char* name)
{
  InterfaceDeclaration d{};
  d._kind = RECORD_INTERFACE;
  d._id = MakeId(std::string_view(idText));
  d._flags = flags | RECORD_FLAG_DECLARATION | (singleBase ? INTERFACE_FLAG_SINGLE_BASE : 0);
  d._interfaceOffset = kInterfaceNotPlaced;
  d._base = base;
  d._methodNames = methodNames;
  d._secondId = MakeId(std::string_view(idText));
  d._name = name;
  d._allBits = ~UInt(0);
  return d;
}
constexpr InterfaceDeclaration MakeInterfaceDeclaration(const char* idText, UInt32 flags,
                                                        const InterfaceDeclaration* base, const char* methodNames,
                                                        const char* name)
{
  return MakeInterfaceDeclaration(idText, flags, base, true, methodNames, name);
}
constexpr InterfaceDeclaration MakeInterfaceDeclaration(const char* idText, UInt32 flags,
                                                        const InterfaceDeclaration* const* bases,
                                                        const char* methodNames, const char* name)
{
  return MakeInterfaceDeclaration(idText, flags, bases, false, methodNames, name);
}

// The declaration routines of a module: fill the zeroed `record` as `MakeInterfaceDeclaration`
// does, owned by `owner`, push it onto the head of the framework's declaration list and
// register `ReleaseInterfaceDeclaration` for it at unload. They stop on the faults of `Declare`.
void DeclareInterface(InterfaceDeclaration& record, const char* idText, SourceFileRecord& owner, UInt32 flags,
                      const InterfaceDeclaration* base, const char* methodNames, const char* name);
void DeclareInterface(InterfaceDeclaration& record, const char* idText, SourceFileRecord& owner, UInt32 flags,
                      const InterfaceDeclaration* const* bases, const char* methodNames, const char* name);
// The release of a declaration at unload: clears the second identifier (freeing characters it
// owns), then releases the data type that the host stored, if any.
void ReleaseInterfaceDeclaration(void* record);

// The host's own interface declarations, as every binary sees them: the bases that the
// binary's declarations point to. The host registers its copies; a binary's are matched by
// identifier.
extern const InterfaceDeclaration g_ObjectInterfaceDeclaration;
extern const InterfaceDeclaration g_ErrorInterfaceDeclaration;
extern const InterfaceDeclaration g_ObserverObjectInterfaceDeclaration;
extern const InterfaceDeclaration g_DataDictionaryObjectInterfaceDeclaration;

struct ClassObject; // host class object; starts with `ClassHead`

// Callbacks of a component, in the record's order.
struct ComponentCallbacks
{
  void (*_construct)(void* data);
  void (*_destruct)(void* data);
  Result<void> (*_prepare)(void* data);
  void (*_reset)(void* data);
  Result<void> (*_copy)(void* destination, const void* source);
  Bool (*_fillMethodTable)(ClassObject* cls, Int componentOffset, MethodEntry* copyTarget);
  Result<void> (*_start)(void* data);
  void (*_end)(void* data);
  Result<void> (*_describe)(void* stream);
};

// A component definition (kind 5).
struct ComponentDefinition : RecordHead
{
  UInt _reserved[2];
  void* _value;
  const Id* _interfaces; // the interfaces the component implements
  Int _interfaceCount;
  Int _dataSize;
  Int _dataAlignment;
  UInt32 _componentFlags;
  UInt _extra;
  ComponentCallbacks _callbacks;
};

// The component routine of a module: fills the zeroed `component` of `id`, owned by `owner`, with
// its data layout, flags and callbacks, links it as `Define` does and registers the release of
// its identifier at unload. It stops on the faults of `Define`.
void DefineComponent(ComponentDefinition& component, const Id& id, SourceFileRecord& owner, Int dataSize,
                     Int dataAlignment, UInt32 componentFlags, const ComponentCallbacks& callbacks);

#define YARBO_CLASS_INTERFACE_METHODS(M)                                                                               \
  M(ClassObject*, Alloc, (const SourceLocation& location, const Id& id, Int kind), (location, id, kind))               \
  M(Result<void>, AddComponent, (ClassObject * cls, const ComponentDefinition& component), (cls, component))           \
  M(Result<void>, AddComponents, (ClassObject * cls, const ClassObject* source), (cls, source))                        \
  M(Result<void>, Finalize, (ClassObject * cls), (cls))                                                                \
  M(Result<ObjectRef>, Create, (const ClassObject* cls, const SourceLocation& location), (cls, location))              \
  M(MethodEntry*, GetOrCreateMTable, (ClassObject * cls, const Id& interfaceId), (cls, interfaceId))                   \
  M(const MethodEntry*, FindMTable, (const ClassHead* cls, const Id& interfaceId), (cls, interfaceId))                 \
  M(Int, GetComponentOffset, (const ClassObject* cls, const ComponentDefinition& component), (cls, component))         \
  M(void, DestroyObject, (ObjectHeader * object), (object))                                                            \
  M(void, FreeClass, (ClassObject * cls), (cls))

YARBO_HOST_INTERFACE(ClassInterface, "net.yarbo.interface.class", YARBO_CLASS_INTERFACE_METHODS)

// Drops a reference to a class; the last one frees it.
inline void ReleaseClass(const ClassObject* cls)
{
  if (cls && DropReference(cls))
    ClassInterface::FreeClass(const_cast<ClassObject*>(cls));
}

// The implementation type of a method `R (P...)`: it gets the adjusted object first.
template <typename Signature> struct MethodFunctionOf;
template <typename R, typename... P> struct MethodFunctionOf<R(P...)>
{
  using Type = R (*)(void* self, P...);
  using Result = R;
};

// Calls the method in `entry` on `object` with the parameter types of `Signature`, `R (P...)`.
template <typename Signature, typename... A>
requires std::is_function_v<Signature>
typename MethodFunctionOf<Signature>::Result CallMethod(const ObjectHeader* object, const MethodEntry& entry,
                                                        A&&... args)
{
  using Function = typename MethodFunctionOf<Signature>::Type;
  void* self = const_cast<char*>(reinterpret_cast<const char*>(object)) + entry._adjust;
  return reinterpret_cast<Function>(entry._function)(self, std::forward<A>(args)...);
}

// The stored "result is success" step of component and data-type records.
Result<void> SetResultOk(void*);

} // namespace yarbo
