// Host errors: each is an object of its host error class ("net.yarbo.error.outofmemory", ...),
// a copy of the class's prototype with its location and an optional message, made the calling
// thread's current error. Every host error class is built from the host class
// "net.yarbo.class.errorobject" (see host/errors/error_object_class.h). When no object can be
// allocated, the error is the class's static prototype itself (no location, no message).
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "yarbo/result.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"

namespace yarbo {
struct ClassObject;
}

namespace yarbo::host {

Error CreateError(HostError kind, const SourceLocation& location, const String& message);
void SetCurrentError(const Error& error);
Error GetCurrentError();

// The message of `error` (`ErrorInterface::GetMessage`) as 8-bit text: for tests and the tool.
std::string_view ErrorMessageView(const Error& error, std::string& storage);

// Builds the error-object class and the host error classes; called once at start. Until then
// errors are the static prototypes.
Result<void> StartHostErrorClasses();

const ClassObject* GetHostErrorClass(HostError kind);
// The prototype of `kind`: a static object of the host error class (permanent count).
const ObjectHeader* GetHostErrorPrototype(HostError kind);

// An illegal-argument error made at the caller with the formatted message.
template <std::size_t N>
Error MakeIllegalArgument(const char (&format)[N], std::initializer_list<FormatArg> args,
                          const std::source_location& where = std::source_location::current())
{
  const SourceLocation location = {where.file_name(), static_cast<Int32>(where.line()), 0};
  return MakeError(HostError::IllegalArgument, location, Format(format, args));
}

} // namespace yarbo::host
