// Objects of host classes: creation, copying of component data, destruction.
#include "host/errors/errors.h"
#include "host/objects/classes.h"
#include "yarbo/diagnostics.h"

namespace yarbo::host {
namespace {

// `_offset` counts bytes from the start of the object, header included, so 32 means 32 bytes after
// `object`. It is meaningful only for a finalized class. The constness is dropped so that one
// helper serves both sides of a copy.
void* DataOf(const ObjectHeader* object, const ClassComponent& component)
{
  return const_cast<char*>(reinterpret_cast<const char*>(object)) + component._offset;
}

} // namespace

// Expects a finalized class and does not test for it; `CreateObject` does that for outside
// callers.
ObjectHeader* NewObject(const ClassObject* cls, const SourceLocation& location)
{
  void* block = SystemInterface::Alloc(cls->_objectSize, location);
  if (!block)
    return nullptr;
  auto* object = static_cast<ObjectHeader*>(block);
  object->_class = &cls->_head;
  // Each object keeps its class alive; `DestroyObject` gives this reference back.
  AddReference(cls);
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
    if (auto* construct = cls->_components[i]._definition->_callbacks._construct)
      construct(DataOf(object, cls->_components[i]));
  return object;
}

Result<ObjectRef> CreateObject(const ClassObject* cls, const SourceLocation& location)
{
  if (!cls)
    return MakeError(HostError::NullPtr, location);
  // Until then `_objectSize` is still 0 and the offsets are placeholders.
  if (!cls->_finalized)
    return MakeIllegalArgument("class @ is not finalized", {cls->_head._id});
  ObjectHeader* object = NewObject(cls, location);
  if (!object)
    return MakeError(HostError::OutOfMemory, location);
  // `Adopt` takes over the one reference the new object starts with, without adding another.
  return ObjectRef::Adopt(object);
}

Result<void> CopyObjectData(ObjectHeader* destination, const ObjectHeader* source)
{
  if (!destination || !source)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  if (destination == source)
    return Ok();
  const ClassObject* cls = GetHostClass(destination);
  // Compares class addresses, not identifiers, because the offsets of one class are used on both
  // objects.
  if (!cls || source->_class != destination->_class)
    return MakeIllegalArgument("an object of class @ cannot be copied into one of class @",
                               {source->_class->_id, destination->_class->_id});
  // Components without a `_copy` callback leave the destination's data as it is. The first failure
  // ends the loop and nothing is rolled back, so earlier components then already hold the source's
  // data.
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
    if (auto* copy = cls->_components[i]._definition->_callbacks._copy)
      if (Result<void> r = copy(DataOf(destination, cls->_components[i]), DataOf(source, cls->_components[i]));
          !r.IsOk())
        return r;
  return Ok();
}

void DestroyObject(ObjectHeader* object)
{
  if (!object)
    return;
  const ClassObject* cls = GetHostClass(object);
  if (!cls)
  {
    // A binary's static object carries the permanent count and is never destroyed.
    YARBO_STOP();
    return;
  }
  // Runs backwards so that a component is destructed before those constructed ahead of it.
  for (Int i = cls->_components.GetCount() - 1; i >= 0; --i)
    if (auto* destruct = cls->_components[i]._definition->_callbacks._destruct)
      destruct(DataOf(object, cls->_components[i]));
  SystemInterface::Free(object);
  // Comes last because this may be the final reference, and the loop above still reads the class's
  // component list.
  ReleaseClass(cls);
}

} // namespace yarbo::host
