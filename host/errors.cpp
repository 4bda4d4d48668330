/*
 * Makes host error objects and keeps a current error for each thread. `CreateError` puts header
 * and data into one heap block, falls back to a static prototype when no block is to be had, and
 * records the result as current either way. Host errors are recognized by the address of their
 * class head, which lies in one constant array, so destruction can tell them from other objects
 * without comparing ids.
 */
#include "host/errors.h"

#include <new>
#include <string>

#include "host/allocator.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {
namespace {

struct ErrorObject
{
  ObjectHeader _header;
  ErrorData _data;
};

constexpr Int kKinds = sizeof(kHostErrorClassIds) / sizeof(kHostErrorClassIds[0]);

constexpr ClassHead MakeErrorClass(HostError kind)
{
  return ClassHead{GetHostErrorClassId(kind), CLASSHEAD_HOST};
}

// Indexed by the value of `HostError`, like the prototypes, so the order here must follow the
// enumeration.
constexpr ClassHead kErrorClasses[kKinds] = {
  MakeErrorClass(HostError::OutOfMemory),     MakeErrorClass(HostError::NullPtr),
  MakeErrorClass(HostError::IllegalArgument), MakeErrorClass(HostError::FunctionNotImplemented),
  MakeErrorClass(HostError::Unresolved),      MakeErrorClass(HostError::UnregisteredDataType),
};

// The prototypes: what an error is when no copy can be made (out of memory).
StaticBlock<ErrorObject> g_prototypes[kKinds] = {
  {0, kPermanentCount, {{&kErrorClasses[0], 0}, {}}}, {0, kPermanentCount, {{&kErrorClasses[1], 0}, {}}},
  {0, kPermanentCount, {{&kErrorClasses[2], 0}, {}}}, {0, kPermanentCount, {{&kErrorClasses[3], 0}, {}}},
  {0, kPermanentCount, {{&kErrorClasses[4], 0}, {}}}, {0, kPermanentCount, {{&kErrorClasses[5], 0}, {}}},
};

thread_local Error t_currentError;

Bool IsErrorClass(const ClassHead* cls)
{
  return cls >= kErrorClasses && cls < kErrorClasses + kKinds;
}

} // namespace

Error CreateError(HostError kind, const SourceLocation& location, const String& message)
{
  const auto index = static_cast<Int>(kind);
  // An unknown kind turns into an illegal argument, whose index is in range, so the recursion ends
  // after one step.
  if (index < 0 || index >= kKinds)
    return CreateError(HostError::IllegalArgument, location, message);
  Error error;
  static constexpr SourceLocation kHere = {"host/errors.cpp", __LINE__, 0};
  if (void* block = HostAlloc(sizeof(ErrorObject), kHere))
  {
    auto* object = new (block) ErrorObject{{&kErrorClasses[index], 0}, {location, message}};
    // The block already carries its first count from `HostAlloc`, so it is adopted; the prototype
    // below is shared instead.
    error = Error(ObjectRef::Adopt(&object->_header));
  }
  else
  {
    // Location and message are lost on this path, as the prototype serves every error of its kind.
    error = Error(ObjectRef::Share(&g_prototypes[index]._value._header));
  }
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

// The view points into `storage` and holds only until that string changes. Each character from
// 0x80 up becomes a single '?'.
std::string_view ErrorMessageView(const Error& error, std::string& storage)
{
  storage.clear();
  const ErrorData* data = error.GetData();
  if (!data)
    return storage;
  for (char32_t c : data->_message.GetView())
    storage.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return storage;
}

Bool DestroyIfHostError(ObjectHeader* object)
{
  if (!IsErrorClass(object->_class))
    return false;
  auto* error = reinterpret_cast<ErrorObject*>(object);
  // The destructor must run before the block is freed, so that the message gives up its string.
  error->~ErrorObject();
  HostFree(object);
  return true;
}

} // namespace yarbo::host
