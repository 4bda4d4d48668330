/*
 * Keeps a list of registries, each a host object that stores typed values under identifiers, with
 * one mutex for all of them. `DefineRegistry` creates a registry or returns the listed one, and
 * `InsertEntry` and `EraseEntry` change its entries. Both do the work that runs a type's
 * operations with the mutex free and hold it only to exchange entries. Lookups hand out pointers
 * to stored values, which last until the entry is replaced or erased or the registry is destroyed.
 */
#include "host/registry/registries.h"

#include <mutex>
#include <new>

#include "host/errors/errors.h"
#include "host/objects/classes.h"
#include "host/registry/datatypes.h"
#include "host/registry/registry_entries.h"
#include "yarbo/owned_id.h"

namespace yarbo::host {
namespace {

// `CreateLocked` casts the header of a new object to `Registry`, so the data must lie exactly
// where an object's first component starts.
static_assert(offsetof(Registry, _data) == kFirstComponentOffset);

// Guards the list of registries and every registry's entries. Values are copied and destroyed
// outside it, so that a type's operations may use registries themselves.
std::mutex g_mutex;
// Holds the reference each registry got at its creation; `DestroyAllRegistries` gives it back.
BaseArray<Registry*> g_registries;
ClassObject* g_registryClass = nullptr;

void ConstructRegistry(void* data)
{
  if (data)
    new (data) RegistryData{};
}

// Entries, element type and identifier are references held by hand, so they are released here
// before the destructor ends the members.
void DestructRegistry(void* data)
{
  auto* registry = static_cast<RegistryData*>(data);
  for (Int i = registry->_entries.GetCount() - 1; i >= 0; --i)
    ReleaseRegistryEntry(registry->_entries[i]);
  ReleaseDataType(registry->_elementType);
  ReleaseId(registry->_id);
  registry->~RegistryData();
}

ComponentDefinition MakeRegistryComponent()
{
  ComponentDefinition c{};
  c._kind = RECORD_COMPONENT;
  c._id = kRegistryClassId;
  c._dataSize = sizeof(RegistryData);
  c._dataAlignment = alignof(RegistryData);
  c._callbacks._construct = ConstructRegistry;
  c._callbacks._destruct = DestructRegistry;
  return c;
}

const ComponentDefinition g_registryComponent = MakeRegistryComponent();

// Under the mutex.
const ClassObject* RegistryClass()
{
  if (g_registryClass)
    return g_registryClass;
  ClassObject* cls = AllocClass(YARBO_HERE, kRegistryClassId, 0);
  if (!cls)
    return nullptr;
  // The component has to be added before the class is finalized. If either step fails, the class
  // is released and `g_registryClass` stays null, so the next call starts anew.
  if (!AddComponent(cls, g_registryComponent).IsOk() || !FinalizeClass(cls).IsOk())
  {
    ReleaseClass(cls);
    return nullptr;
  }
  return g_registryClass = cls;
}

// Under the mutex.
Int FindEntryIndex(const RegistryData& registry, const Id& id)
{
  for (Int i = 0; i < registry._entries.GetCount(); ++i)
    if (registry._entries[i]._id == id)
      return i;
  return -1;
}

// Under the mutex.
Registry* FindLocked(const Id& id)
{
  for (Int i = 0; i < g_registries.GetCount(); ++i)
    if (g_registries[i]->_data._id == id)
      return g_registries[i];
  return nullptr;
}

// Under the mutex: a new, listed registry, or null with the error current.
Registry* CreateLocked(const Id& id, DataType elementType)
{
  const ClassObject* cls = RegistryClass();
  ObjectHeader* object = cls ? NewObject(cls, YARBO_HERE) : nullptr;
  if (!object)
  {
    (void)MakeError(HostError::OutOfMemory, YARBO_HERE);
    return nullptr;
  }
  auto* registry = reinterpret_cast<Registry*>(object);
  Result<Id> copy = CopyId(id, YARBO_HERE);
  const Int count = g_registries.GetCount();
  // Both steps that can fail come before the registry is filled in or listed, so a failure only
  // has the copied identifier and the still empty object to give back.
  if (!copy.IsOk() || !g_registries.Resize(count + 1, YARBO_HERE))
  {
    if (copy.IsOk())
      ReleaseId(copy.GetValue());
    ReleaseObject(object);
    (void)MakeError(HostError::OutOfMemory, YARBO_HERE);
    return nullptr;
  }
  // From here on the registry owns the copy, and `DestructRegistry` releases it.
  registry->_data._id = copy.GetValue();
  registry->_data._elementType = elementType;
  AcquireDataType(elementType);
  g_registries[count] = registry;
  return registry;
}

} // namespace

// Adds an entry or replaces the one with the same identifier. A registry without an element type
// takes values of different types.
Result<void> InsertEntry(Registry* registry, const Id& id, DataType type, const void* value)
{
  if (!registry || !type || !value)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  if (id.IsEmpty())
    return MakeIllegalArgument("an entry of registry @ needs an identifier", {registry->_data._id});
  DataType elementType = nullptr;
  {
    std::lock_guard lock(g_mutex);
    elementType = registry->_data._elementType;
  }
  // Two records with the same identifier count as one type, so the pointers needn't match.
  if (elementType && elementType != type && !(elementType->_id == type->_id))
    return MakeIllegalArgument("registry @ holds values of type @, not of @",
                               {registry->_data._id, elementType->_id, type->_id});
  // Made before locking: copying the value may call back into a registry, and locking a
  // `std::mutex` again on the same thread is undefined.
  Result<RegistryEntry> made = MakeRegistryEntry(id, type, value);
  if (!made.IsOk())
    return made.GetError();
  RegistryEntry entry = made.GetValue();
  Bool stored = true;
  {
    std::lock_guard lock(g_mutex);
    BaseArray<RegistryEntry>& entries = registry->_data._entries;
    // With a and b stored, inserting b swaps at index 1 and the count stays 2; inserting c grows
    // the array to 3 and fills index 2.
    const Int index = FindEntryIndex(registry->_data, id);
    const Int count = entries.GetCount();
    if (index >= 0)
      std::swap(entries[index], entry);
    else if ((stored = entries.Resize(count + 1, YARBO_HERE)))
      entries[count] = std::exchange(entry, RegistryEntry{});
  }
  // The replaced entry, or the new one when the array could not grow.
  ReleaseRegistryEntry(entry);
  if (!stored)
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  return Ok();
}

Result<void> EraseEntry(Registry* registry, const Id& id)
{
  if (!registry)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  RegistryEntry entry{};
  {
    std::lock_guard lock(g_mutex);
    BaseArray<RegistryEntry>& entries = registry->_data._entries;
    const Int index = FindEntryIndex(registry->_data, id);
    // Closes the gap so that the order of the rest is kept: erasing a from a, b, c gives b, c, c,
    // and the resize cuts off the duplicate. The references move along with the entries; only the
    // erased one is left to release.
    if (index >= 0)
    {
      entry = entries[index];
      for (Int i = index; i + 1 < entries.GetCount(); ++i)
        entries[i] = entries[i + 1];
      (void)entries.Resize(entries.GetCount() - 1, YARBO_HERE);
    }
  }
  // A null value means that nothing was found, since `InsertEntry` refuses null values.
  if (!entry._value)
    return MakeIllegalArgument("registry @ has no entry @", {registry->_data._id, id});
  ReleaseRegistryEntry(entry);
  return Ok();
}

Registry* FindRegistry(const Id& registryId)
{
  std::lock_guard lock(g_mutex);
  return FindLocked(registryId);
}

Registry* FindRegistryById(const Id& id)
{
  return FindRegistry(id);
}

// `type` is cleared first, so it is null on every path that finds nothing. The lock ends with the
// call and doesn't protect the returned value: a later insert under the same identifier, or an
// erase, destroys it.
const void* FindEntry(const Registry* registry, const Id& id, DataType* type)
{
  if (type)
    *type = nullptr;
  if (!registry)
    return nullptr;
  std::lock_guard lock(g_mutex);
  const Int index = FindEntryIndex(registry->_data, id);
  if (index < 0)
    return nullptr;
  if (type)
    *type = registry->_data._entries[index]._type;
  return registry->_data._entries[index]._value;
}

// An element type can be added later but not changed. Defined with null and then with "int32", a
// registry holds "int32"; a further call with null returns it as it is, and one with "float32"
// gives null with the error current.
Registry* DefineRegistry(const Id& id, DataType elementType)
{
  std::lock_guard lock(g_mutex);
  Registry* registry = FindLocked(id);
  if (!registry)
    return CreateLocked(id, elementType);
  RegistryData& data = registry->_data;
  if (elementType && data._elementType && !(data._elementType->_id == elementType->_id))
  {
    (void)MakeIllegalArgument("registry @ is already defined with element type @", {id, data._elementType->_id});
    return nullptr;
  }
  if (elementType && !data._elementType)
  {
    AcquireDataType(elementType);
    data._elementType = elementType;
  }
  return registry;
}

Int GetRegistryCount()
{
  std::lock_guard lock(g_mutex);
  return g_registries.GetCount();
}

Registry* GetRegistryAt(Int index)
{
  std::lock_guard lock(g_mutex);
  return index >= 0 && index < g_registries.GetCount() ? g_registries[index] : nullptr;
}

// Needs no lock: the identifier is set before the registry is listed and stays the same until it
// is destroyed.
Id GetRegistryId(const Registry* registry)
{
  return registry ? registry->_data._id : Id{};
}

DataType GetRegistryElementType(const Registry* registry)
{
  return registry ? registry->_data._elementType : nullptr;
}

Int GetEntryCount(const Registry* registry)
{
  if (!registry)
    return 0;
  std::lock_guard lock(g_mutex);
  return registry->_data._entries.GetCount();
}

// The view adds no references of its own. An index is good only until the next erase, which moves
// later entries down by one.
RegistryEntryView GetEntryAt(const Registry* registry, Int index)
{
  if (!registry)
    return {};
  std::lock_guard lock(g_mutex);
  const BaseArray<RegistryEntry>& entries = registry->_data._entries;
  if (index < 0 || index >= entries.GetCount())
    return {};
  return RegistryEntryView{entries[index]._id, entries[index]._type, entries[index]._value};
}

// Takes the last registry off the list under the lock and releases it outside, because destroying
// its values may use registries. The count is read anew in each round, so a registry defined
// meanwhile is destroyed too.
void DestroyAllRegistries()
{
  for (;;)
  {
    Registry* registry = nullptr;
    {
      std::lock_guard lock(g_mutex);
      const Int count = g_registries.GetCount();
      if (count == 0)
        break;
      registry = g_registries[count - 1];
      (void)g_registries.Resize(count - 1, YARBO_HERE);
    }
    ReleaseObject(&registry->_header);
  }
}

// Doesn't create the class: the result is null until the first registry has been asked for.
const ClassObject* GetRegistryClass()
{
  std::lock_guard lock(g_mutex);
  return g_registryClass;
}

const RegistryInterfaceTable kRegistryTable = {InsertEntry, EraseEntry, FindRegistry, FindEntry};

} // namespace yarbo::host
