/*
 * Gives objects their fallback behaviour: equality, order and hash come from the object's address,
 * copying and describing from its class's components. The methods go into a table part with
 * adjustment 0, so `self` is the object's own header. Cloning creates an object and then reuses
 * the data copy of assignment.
 */
#include "host/objects/object_methods.h"

#include "host/objects/classes.h"
#include "yarbo/object_interface.h"
#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {
namespace {

const ObjectHeader* Self(void* self)
{
  return static_cast<const ObjectHeader*>(self);
}

// The default methods, by the names of their methods.
struct DefaultObjectMethods
{
  static Result<void> CopyFrom(void* self, const ObjectHeader* source)
  {
    return CopyObjectData(static_cast<ObjectHeader*>(self), source);
  }

  static Result<ObjectRef> Clone(void* self, const SourceLocation& location)
  {
    Result<ObjectRef> copy = CreateObject(GetHostClass(Self(self)), location);
    if (!copy.IsOk())
      return copy;
    if (Result<void> r = CopyObjectData(copy.GetValue().Get(), Self(self)); !r.IsOk())
      return r.GetError();
    return copy;
  }

  static Bool IsEqual(void* self, const ObjectHeader* other) { return Self(self) == other; }

  static Int32 Compare(void* self, const ObjectHeader* other)
  {
    // Compared as integers, since `<` on pointers to unrelated objects has no specified result.
    const auto a = reinterpret_cast<std::uintptr_t>(self), b = reinterpret_cast<std::uintptr_t>(other);
    return a < b ? -1 : a > b ? 1 : 0;
  }

  static UInt GetHashCode(void* self)
  {
    UInt h = reinterpret_cast<std::uintptr_t>(self);
    // The product carries bits only upwards; the shifts bring high bits down into the low ones.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
  }

  static String ToString(void* self) { return Format("@ object", {Self(self)->_class->_id}); }

  static Result<void> Describe(void* self, void* stream)
  {
    const ClassObject* cls = GetHostClass(Self(self));
    // A null class skips the loop and yields success.
    for (Int i = 0; cls && i < cls->_components.GetCount(); ++i)
      if (auto* describe = cls->_components[i]._definition->_callbacks._describe)
        if (Result<void> r = describe(stream); !r.IsOk())
          return r;
    return Ok();
  }
};

} // namespace

void FillDefaultObjectMethods(MethodEntry* part)
{
  ObjectInterface::SetMethods<DefaultObjectMethods>(part, 0);
}

} // namespace yarbo::host
