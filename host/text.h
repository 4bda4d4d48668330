// The host's text services: `CStringInterface` and `StringInterface`.
#pragma once

#include <string>

#include "yarbo/text_interface.h"

namespace yarbo::host {

CString CachedConstCString(const char* chars, Int length);
Bool MakeWritableCString(CString& target);
Result<void> AppendCString(CString& target, const CString& piece);
Result<CString> CreateCString(const char* chars, Int length, const SourceLocation& location);

String CachedConstString(const char* chars, Int length);
Bool MakeWritableString(String& target);
Result<void> AppendString(String& target, const String& piece);
Result<String> CreateString(const char* utf8, Int length, const SourceLocation& location);
Result<CString> GetCString(const String& text, StringEncoding encoding);
String EnumToString(const EnumDescription& description, Int value);

// UTF-8 text of a `String`, for host code and tests.
std::string ToUtf8(const String& text);

} // namespace yarbo::host
