// Host errors: each is a copy of its class's prototype with its location and an optional
// message, made the calling thread's current error.
#pragma once

#include "yarbo/result.h"

namespace yarbo::host {

Error CreateError(HostError kind, const SourceLocation& location, const String& message);
void SetCurrentError(const Error& error);
Error GetCurrentError();

// The message of `error` as 8-bit text (empty when it has none): for tests and the tool.
std::string_view ErrorMessageView(const Error& error, std::string& storage);

// True for objects of a host error class; destroys their data.
Bool DestroyIfHostError(ObjectHeader* object);

} // namespace yarbo::host
