// Number-to-text conversion shared by the formatter and `StringConversionInterface`.
#pragma once

#include <string>
#include <string_view>

#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {

// Appends a number argument. `spec` is a printf conversion without the '%' ("02x", "d", "+.3f"):
// flags, width, precision and one conversion letter that suits the argument (d i u x X o for
// integers, f F e E g G a A for floats). An empty spec or one that does not suit the argument
// gives the default text: decimal for integers, the shortest text that reads back as the same
// value for floats.
void AppendNumberText(std::string& out, const FormatArg& arg, std::string_view spec);

// Shortest decimal text that reads back as `value` ("0.1", "1e+20", "inf", "nan").
std::string FloatText(Float64 value);

// Hexadecimal digits of `value`: "0x" in front when `prefix`, lower- or upper-case digits, and
// zeros in front up to `minimumDigits` (at least one digit, at most 16).
std::string HexText(UInt value, Bool prefix, Bool lowerCase, Int minimumDigits);

} // namespace yarbo::host
