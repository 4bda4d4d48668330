// The host's text services: `CStringInterface` and `StringInterface` (contracts in
// yarbo/text_interface.h), and helpers for host code and tests.
#pragma once

#include <string>
#include <string_view>

#include "yarbo/text_interface.h"

namespace yarbo::host {

CString GetAndCacheConstCString(const char* chars, Int length);
Bool MakeWritableCString(CString& target);
Result<void> AppendCString(CString& target, const CString& piece);
Result<void> AppendConstCString(CString& target, const char* chars, Int length);
Result<CString> CreateCString(const char* chars, Int length, const SourceLocation& location);

String GetAndCacheConstString(const char* chars, Int length);
Bool MakeWritableString(String& target);
Result<void> AppendString(String& target, const String& piece);
Result<String> CreateString(const char* utf8, Int length, const SourceLocation& location);
Result<CString> GetCString(const String& text, StringEncoding encoding);
String PrivateEnumToString(const EnumDescription& description, Int value);

// UTF-8 text of a `String`, for host code and tests.
std::string ToUtf8(const String& text);
// A new `String` of UTF-8 text; null (empty) when the host is out of memory.
String StringFromUtf8(std::string_view utf8);

} // namespace yarbo::host
