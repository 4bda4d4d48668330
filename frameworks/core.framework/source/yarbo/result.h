// `Result`: the return form of every fallible host and module operation: a value and an
// error; a null error means success. Errors are host error objects (see `HostError`), made the
// calling thread's current error when they are created.
//
//   Result<CString> r = Build();
//   if (!r.IsOk()) return r.GetError();
#pragma once

#include <utility>

#include "yarbo/base.h"
#include "yarbo/id.h"
#include "yarbo/object.h"
#include "yarbo/text.h"

namespace yarbo {

// The component data of every host error object, the first component of its class.
struct ErrorData
{
  SourceLocation _location;
  String _message;
};

// A strong reference to a host error object; null means "no error".
class Error : public ObjectRef
{
public:
  Error() = default;
  explicit Error(ObjectRef object) : ObjectRef(std::move(object)) {}

  // The identifier of the error's class, e.g. "net.yarbo.error.outofmemory"; empty for null.
  Id GetClassId() const { return IsNull() ? Id{} : Get()->_class->_id; }
  const ErrorData* GetData() const { return IsNull() ? nullptr : GetComponent<ErrorData>(); }
  Bool Is(const Id& classId) const { return !IsNull() && GetClassId() == classId; }
};

// The host error classes modules produce.
enum class HostError : UInt32
{
  OutOfMemory,
  NullPtr,
  IllegalArgument,
  FunctionNotImplemented,
  Unresolved,
  UnregisteredDataType,
};

inline constexpr Id kHostErrorClassIds[] = {
  MakeId("net.yarbo.error.outofmemory"),     MakeId("net.yarbo.error.nullptr"),
  MakeId("net.yarbo.error.illegalargument"), MakeId("net.yarbo.error.functionnotimplemented"),
  MakeId("net.yarbo.error.unresolved"),      MakeId("net.yarbo.error.unregistereddatatype"),
};

constexpr const Id& GetHostErrorClassId(HostError kind)
{
  return kHostErrorClassIds[static_cast<UInt32>(kind)];
}

template <typename T> class [[nodiscard]] Result
{
public:
  Result(T value) : _value(std::move(value)) {}
  Result(Error error) : _error(std::move(error)) {}

  Bool IsOk() const { return _error.IsNull(); }
  const Error& GetError() const { return _error; }
  T& GetValue() { return _value; }
  const T& GetValue() const { return _value; }

private:
  T _value{};
  Error _error;
};

template <> class [[nodiscard]] Result<void>
{
public:
  Result() = default;
  Result(Error error) : _error(std::move(error)) {}

  Bool IsOk() const { return _error.IsNull(); }
  const Error& GetError() const { return _error; }

private:
  Error _error;
};

inline Result<void> Ok()
{
  return Result<void>();
}

} // namespace yarbo
