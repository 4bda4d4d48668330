// The host's registries: `RegistryInterface`, and the host-side API of the loader and the tool.
//
// A registry is a host object (class "net.yarbo.class.registry") with an identifier, an element
// type and entries: identifier -> (data type, value). The registry keeps its own copy of each
// identifier (owning its characters) and of each value, made through the value type's
// operations (construct, then copy); it holds a reference to each entry's type. A registry with
// an element type takes only values of that type (compared by identifier); one without takes
// any. Registries live until `DestroyAllRegistries`. All functions may be called from any
// thread; a value pointer from `FindEntry` or `GetEntryAt` is valid until its entry is replaced
// or erased.
#pragma once

#include "yarbo/basearray.h"
#include "yarbo/registry_interface.h"

namespace yarbo {

struct ClassObject;

struct RegistryEntry
{
  Id _id;
  DataType _type;
  void* _value; // a host block holding one value of `_type`
};

struct RegistryData
{
  Id _id;
  DataType _elementType;
  BaseArray<RegistryEntry> _entries;
};

struct Registry
{
  ObjectHeader _header;
  RegistryData _data;
};

namespace host {

inline constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");
inline constexpr Id kDataTypeRegistryId = MakeId("net.yarbo.registry.datatypes");
inline constexpr Id kRegistryClassId = MakeId("net.yarbo.class.registry");

// `RegistryInterface`. `InsertEntry` replaces an entry of the same identifier (the old value
// is destroyed after the new one is in); on any error the registry is unchanged. Errors: null
// pointer (registry, type or value), illegal argument (empty identifier, a type other than the
// element type, a type the host cannot place), out of memory, or the type's copy error.
// `EraseEntry` of an identifier without entry is an illegal-argument error.
Result<void> InsertEntry(Registry* registry, const Id& id, DataType type, const void* value);
Result<void> EraseEntry(Registry* registry, const Id& id);
Registry* FindRegistry(const Id& registryId);
// The value of entry `id` (and its type through `type`, when given), or null.
const void* FindEntry(const Registry* registry, const Id& id, DataType* type);

// The registry `id`, created when there is none. An existing registry without element type
// takes `elementType`. Null when no memory could be had (out-of-memory error) or when the
// existing registry has another element type (illegal-argument error); the error is the
// thread's current error.
Registry* DefineRegistry(const Id& id, DataType elementType);
Registry* FindRegistryById(const Id& id);

struct RegistryEntryView
{
  Id _id;
  DataType _type;
  const void* _value;
};

// Iteration by index, in order of definition and insertion; not while another thread changes
// the registries.
Int GetRegistryCount();
Registry* GetRegistryAt(Int index);
Id GetRegistryId(const Registry* registry);
DataType GetRegistryElementType(const Registry* registry);
Int GetEntryCount(const Registry* registry);
RegistryEntryView GetEntryAt(const Registry* registry, Int index);

// Releases every registry and all entries (shutdown).
void DestroyAllRegistries();

// The class of registry objects; null until the first registry is defined.
const ClassObject* GetRegistryClass();

extern const RegistryInterfaceTable kRegistryTable;

} // namespace host
} // namespace yarbo
