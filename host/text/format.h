// The host formatter ("@" placeholders, "@{spec}" formats) and number conversion: the
// implementation of `StringConversionInterface` (contracts in yarbo/string_conversion_interface.h).
#pragma once

#include <string>
#include <string_view>

#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {

// UTF-8 result of formatting; what `StringConversionInterface::Format` returns as a `String`.
std::string FormatToUtf8(std::string_view format, const FormatArg* args, Int count);

String Format(const char* format, Int formatLength, const FormatArg* args, Int count);
String IntToString(Int value);
String UIntToString(UInt value);
String FloatToString(Float64 value);
String HexToString(UInt value);
String HexToStringWithOptions(UInt value, Bool prefix, Bool lowerCase, Int minimumDigits);

} // namespace yarbo::host
