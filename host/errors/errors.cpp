/*
 * Builds the host's error classes and makes errors from them, with a current error for each
 * thread. Start-up builds the error-object class, then one class for each kind from its
 * components, and publishes them only when all have succeeded. `CreateError` makes an object of
 * the kind's class, or shares the static prototype while there is no class or no memory, so it has
 * an error to give at any time. The class pointers are written without a lock, so start-up must
 * finish before other threads create errors.
 */
#include "host/errors/errors.h"

#include "host/errors/error_object_class.h"
#include "host/objects/classes.h"
#include "host/text/text.h"
#include "yarbo/diagnostics.h"
#include "yarbo/error_interface.h"

namespace yarbo::host {
namespace {

// Header and data in one static object, which can be shared as an error or serve as the source of
// a copy.
struct StaticErrorObject
{
  ObjectHeader _header;
  ErrorData _data;
};

constexpr Int kKinds = sizeof(kHostErrorClassIds) / sizeof(kHostErrorClassIds[0]);

// Class heads of the prototypes until the host classes exist: answered like any binary's
// static prototype (no method table).
constexpr ClassHead kStaticHeads[kKinds] = {
  {kHostErrorClassIds[0], 0}, {kHostErrorClassIds[1], 0}, {kHostErrorClassIds[2], 0},
  {kHostErrorClassIds[3], 0}, {kHostErrorClassIds[4], 0}, {kHostErrorClassIds[5], 0},
};

// Indexed by the value of `HostError`, in the order of `kHostErrorClassIds`.
StaticBlock<StaticErrorObject> g_prototypes[kKinds] = {
  {0, kPermanentCount, {{&kStaticHeads[0], 0}, {}}}, {0, kPermanentCount, {{&kStaticHeads[1], 0}, {}}},
  {0, kPermanentCount, {{&kStaticHeads[2], 0}, {}}}, {0, kPermanentCount, {{&kStaticHeads[3], 0}, {}}},
  {0, kPermanentCount, {{&kStaticHeads[4], 0}, {}}}, {0, kPermanentCount, {{&kStaticHeads[5], 0}, {}}},
};

ClassObject* g_errorObjectClass = nullptr;
// Null entries mean that start-up has not finished, which `CreateError` takes as a sign to use the
// prototype.
ClassObject* g_errorClasses[kKinds] = {};

thread_local Error t_currentError;

// A new error class built from the error-object class; null (and the error) on failure.
Result<ClassObject*> BuildErrorClass(const Id& id, const ComponentDefinition* own, const ClassObject* base)
{
  ClassObject* cls = AllocClass(YARBO_HERE, id, 0);
  if (!cls)
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  // The error-object class brings its own component; the classes of the kinds pass null for `own`
  // and take over those of `base`.
  Result<void> r = own ? AddComponent(cls, *own) : AddComponents(cls, base);
  if (r.IsOk())
    r = FinalizeClass(cls);
  if (!r.IsOk())
  {
    // A half-built class is released here, so the caller has nothing to clean up.
    ReleaseClass(cls);
    return r.GetError();
  }
  return cls;
}

} // namespace

Result<void> StartHostErrorClasses()
{
  // A repeated call after success changes nothing.
  if (g_errorObjectClass)
    return Ok();
  Result<ClassObject*> base = BuildErrorClass(kErrorObjectClassId, &GetErrorObjectComponent(), nullptr);
  if (!base.IsOk())
    return base.GetError();
  // Held locally until every class is built, so a failure leaves the globals as they were.
  ClassObject* built[kKinds] = {};
  for (Int i = 0; i < kKinds; ++i)
  {
    Result<ClassObject*> cls = BuildErrorClass(kHostErrorClassIds[i], nullptr, base.GetValue());
    if (!cls.IsOk())
    {
      // If kind 2 fails, classes 0 and 1 are released, and then the base they were built from.
      for (Int k = 0; k < i; ++k)
        ReleaseClass(built[k]);
      ReleaseClass(base.GetValue());
      return cls.GetError();
    }
    built[i] = cls.GetValue();
  }
  g_errorObjectClass = base.GetValue();
  for (Int i = 0; i < kKinds; ++i)
  {
    g_errorClasses[i] = built[i];
    // From here on the prototype has the full class with its method table. Errors that already
    // share the prototype change along with it.
    g_prototypes[i]._value._header._class = &built[i]->_head;
  }
  return Ok();
}

const ClassObject* GetErrorObjectClass()
{
  return g_errorObjectClass;
}

const ClassObject* GetHostErrorClass(HostError kind)
{
  const auto index = static_cast<Int>(kind);
  // Null for a value outside the enumeration, and for every kind before start-up has finished.
  return index >= 0 && index < kKinds ? g_errorClasses[index] : nullptr;
}

const ObjectHeader* GetHostErrorPrototype(HostError kind)
{
  const auto index = static_cast<Int>(kind);
  return index >= 0 && index < kKinds ? &g_prototypes[index]._value._header : nullptr;
}

Error CreateError(HostError kind, const SourceLocation& location, const String& message)
{
  const auto index = static_cast<Int>(kind);
  if (index < 0 || index >= kKinds)
    return CreateError(HostError::IllegalArgument, location, message);
  ObjectHeader* prototype = &g_prototypes[index]._value._header;
  Error error;
  if (const ClassObject* cls = g_errorClasses[index])
    if (ObjectHeader* object = NewObject(cls, YARBO_HERE))
    {
      // Copying the host's error data cannot fail.
      (void)CopyObjectData(object, prototype);
      auto* data = reinterpret_cast<ErrorData*>(reinterpret_cast<char*>(object) + kFirstComponentOffset);
      // Set after the copy, which would otherwise overwrite them with the prototype's data.
      data->_location = location;
      data->_message = message;
      error = Error(ObjectRef::Adopt(object));
    }
  // Still null when there is no class yet or when `NewObject` failed; both end at the prototype.
  if (error.IsNull())
    error = Error(ObjectRef::Share(prototype));
  SetCurrentError(error);
  return error;
}

void SetCurrentError(const Error& error)
{
  t_currentError = error;
}

Error GetCurrentError()
{
  return t_currentError;
}

std::string_view ErrorMessageView(const Error& error, std::string& storage)
{
  // The message comes from the interface, so overriding classes are respected. The returned view
  // lives only as long as `storage` is unchanged.
  storage = ToUtf8(ErrorInterface::GetMessage(error));
  return storage;
}

} // namespace yarbo::host
