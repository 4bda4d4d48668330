// Building classes from components: allocation, adding components, offsets, freeing.
#include "host/objects/classes.h"

#include <new>

#include "yarbo/id_reference.h"
#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {
namespace {

// Bounds what `CheckAddable` accepts, so the layout of an object never has to honour a component
// alignment above 16.
constexpr Int kMaximumComponentAlignment = 16;

template <std::size_t N> Error IllegalArgument(const char (&format)[N], std::initializer_list<FormatArg> args)
{
  return MakeError(HostError::IllegalArgument, YARBO_HERE, Format(format, args));
}

// Compares addresses, not identifiers: two definition records with the same `_id` count as
// different components here.
Bool Contains(const ClassObject* cls, const ComponentDefinition* component)
{
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
    if (cls->_components[i]._definition == component)
      return true;
  return false;
}

// Only checks and changes nothing, so callers can refuse a component before they grow the list.
// `cls` must not be null.
Result<void> CheckAddable(const ClassObject* cls, const ComponentDefinition& component)
{
  const Int alignment = component._dataAlignment;
  // For a power of two, `alignment & (alignment - 1)` is 0: 8 & 7 gives 0 and passes, 12 & 11
  // gives 8 and is refused, 32 fails the maximum. An alignment of 0 skips the bit test and passes.
  if (component._dataSize < 0 || alignment > kMaximumComponentAlignment ||
      (alignment > 0 && (alignment & (alignment - 1))))
    return IllegalArgument("component @ has a data size or alignment the host cannot place", {component._id});
  if (component._interfaceCount < 0 || (component._interfaceCount > 0 && !component._interfaces))
    return IllegalArgument("component @ has no list of its interfaces", {component._id});
  if (Contains(cls, &component))
    return IllegalArgument("component @ is already part of class @", {component._id, cls->_head._id});
  return Ok();
}

// Has to run before `CheckAddable`, which dereferences the class without a test. Finalized classes
// are closed because their offsets, object size and method table are already fixed, and a late
// component would have no place in them.
Result<void> CheckOpen(const ClassObject* cls)
{
  if (!cls)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  if (cls->_finalized)
    return IllegalArgument("class @ is already finalized", {cls->_head._id});
  return Ok();
}

} // namespace

ClassObject* AllocClass(const SourceLocation& location, const Id& id, Int kind)
{
  void* block = SystemInterface::Alloc(sizeof(ClassObject), location);
  if (!block)
    return nullptr;
  // The identifier's reference is taken only once the block exists, so the null return above has
  // nothing to undo. `FreeClass` gives it back.
  AddIdReference(id);
  return new (block) ClassObject{{id, CLASSHEAD_HOST}, kind, {}, {}, nullptr, 0, false};
}

Result<void> AddComponent(ClassObject* cls, const ComponentDefinition& component)
{
  if (Result<void> r = CheckOpen(cls); !r.IsOk())
    return r;
  if (Result<void> r = CheckAddable(cls, component); !r.IsOk())
    return r;
  const Int count = cls->_components.GetCount();
  if (!cls->_components.Resize(count + 1, YARBO_HERE))
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  // Offset 0 is a placeholder until the class is finalized. The copy target starts at -1 because 0
  // is a valid first entry in `_table`.
  cls->_components[count] = ClassComponent{&component, 0, -1, 0};
  return Ok();
}

// Takes all components of `source` or none: each one is checked before the list grows. With 2
// components here and 3 in `source`, the list is resized to 5 and entries 2 to 4 are filled.
Result<void> AddComponents(ClassObject* cls, const ClassObject* source)
{
  if (Result<void> r = CheckOpen(cls); !r.IsOk())
    return r;
  if (!source)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  if (source == cls)
    return IllegalArgument("class @ cannot take its own components", {cls->_head._id});
  const Int count = cls->_components.GetCount();
  const Int added = source->_components.GetCount();
  for (Int i = 0; i < added; ++i)
    if (Result<void> r = CheckAddable(cls, *source->_components[i]._definition); !r.IsOk())
      return r;
  if (!cls->_components.Resize(count + added, YARBO_HERE))
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  // Only the definition is taken over. Offsets and copy targets of `source` belong to its own
  // layout and would be wrong in this class.
  for (Int i = 0; i < added; ++i)
    cls->_components[count + i] = ClassComponent{source->_components[i]._definition, 0, -1, 0};
  return Ok();
}

// Before finalization the stored offset is still the placeholder 0, which a caller could take for
// a real position, so the answer is -1, as it is for a component that is not in the class.
Int GetComponentOffset(const ClassObject* cls, const ComponentDefinition& component)
{
  if (!cls || !cls->_finalized)
    return -1;
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
    if (cls->_components[i]._definition == &component)
      return cls->_components[i]._offset;
  return -1;
}

const MethodEntry* GetComponentCopyTarget(const ClassObject* cls, Int index, Int* count)
{
  // The order of the tests matters: the class and the index are checked before the component is
  // read. A first entry of 12 with a count of 5 yields `_table + 12` and 5; a component without a
  // copy target yields null and 0.
  const Bool valid = cls && cls->_table && index >= 0 && index < cls->_components.GetCount() &&
                     cls->_components[index]._copyTargetFirst >= 0;
  if (count)
    *count = valid ? cls->_components[index]._copyTargetCount : 0;
  return valid ? cls->_table + cls->_components[index]._copyTargetFirst : nullptr;
}

// The flag tells that the `ClassHead` is the start of a `ClassObject`. The cast depends on `_head`
// staying the first member.
const ClassObject* GetHostClass(const ObjectHeader* object)
{
  if (!object || !(object->_class->_flags & CLASSHEAD_HOST))
    return nullptr;
  return reinterpret_cast<const ClassObject*>(object->_class);
}

void FreeClass(ClassObject* cls)
{
  if (!cls)
    return;
  if (cls->_table)
    SystemInterface::Free(cls->_table);
  // The identifier lies inside the class block, so its reference must be released before the
  // destructor runs and the block is freed. The destructor is called by hand because the object
  // was built with placement new.
  ReleaseIdReference(cls->_head._id);
  cls->~ClassObject();
  SystemInterface::Free(cls);
}

// The entries are matched by position, so their order must follow the members of
// `ClassInterfaceTable`.
const ClassInterfaceTable kClassTable = {
  AllocClass,        AddComponent, AddComponents,      FinalizeClass, CreateObject,
  GetOrCreateMTable, FindMTable,   GetComponentOffset, DestroyObject, FreeClass,
};

} // namespace yarbo::host
