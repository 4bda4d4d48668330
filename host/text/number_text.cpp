/*
 * Turns numbers into text, through `snprintf` when the caller's spec suits the argument and by a
 * default conversion otherwise. `AppendNumberText` picks the branch by argument kind and
 * `SpecSuits` decides whether the spec may reach printf; a refused spec is not reported. `Pattern`
 * adds the length modifier that matches the cast of the argument.
 */
#include "host/text/number_text.h"

#include <charconv>
#include <cstdio>

namespace yarbo::host {
namespace {

constexpr std::string_view kIntegerConversions = "diuxXo";
constexpr std::string_view kFloatConversions = "fFeEgGaA";

// Flags, width and precision, then one of `conversions`; at most 16 characters.
Bool SpecSuits(std::string_view spec, std::string_view conversions)
{
  if (spec.empty() || spec.size() > 16 || conversions.find(spec.back()) == std::string_view::npos)
    return false;
  // Length letters are refused, so "lld" gives the default text, and so is '*', which would make
  // printf read a width argument that is not passed.
  for (char c : spec.substr(0, spec.size() - 1))
    if (!(c == '-' || c == '+' || c == ' ' || c == '#' || c == '.' || (c >= '0' && c <= '9')))
      return false;
  return true;
}

// "%" + flags/width/precision + length modifier + conversion.
std::string Pattern(std::string_view spec, const char* modifier, char conversion)
{
  std::string pattern = "%";
  pattern.append(spec.substr(0, spec.size() - 1)).append(modifier).push_back(conversion);
  return pattern;
}

template <typename T> void AppendPrintf(std::string& out, const std::string& pattern, T value)
{
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof(buffer), pattern.c_str(), value);
  // `n` is the full length even when the buffer held less: a width of 300 gives 300, and the 255
  // characters that fit are appended.
  if (n > 0)
    out.append(buffer, static_cast<std::size_t>(n) < sizeof(buffer) ? static_cast<std::size_t>(n) : sizeof(buffer) - 1);
}

} // namespace

void AppendNumberText(std::string& out, const FormatArg& arg, std::string_view spec)
{
  switch (arg._kind)
  {
  case FormatArg::Kind::Signed:
    if (SpecSuits(spec, kIntegerConversions))
      AppendPrintf(out, Pattern(spec, "ll", spec.back()), static_cast<long long>(arg._signed));
    else
      out += std::to_string(arg._signed);
    break;
  case FormatArg::Kind::Unsigned:
    if (SpecSuits(spec, kIntegerConversions))
    {
      // The value is passed as unsigned, so 'd' and 'i' become 'u'; 2^64 - 1 would otherwise print
      // as -1.
      const char conversion = spec.back() == 'd' || spec.back() == 'i' ? 'u' : spec.back();
      AppendPrintf(out, Pattern(spec, "ll", conversion), static_cast<unsigned long long>(arg._unsigned));
    }
    else
      out += std::to_string(arg._unsigned);
    break;
  default:
    if (SpecSuits(spec, kFloatConversions))
      AppendPrintf(out, Pattern(spec, "", spec.back()), arg._float);
    else
      out += FloatText(arg._float);
    break;
  }
}

std::string FloatText(Float64 value)
{
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

std::string HexText(UInt value, Bool prefix, Bool lowerCase, Int minimumDigits)
{
  const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
  char buffer[16];
  int count = 0;
  // Fills the buffer from its right end and runs at least once, so zero gives "0". For 0xAB with
  // `minimumDigits` 4, `count` ends at 2 and two zeros go in front.
  do
  {
    buffer[15 - count++] = digits[value & 15];
    value >>= 4;
  } while (value != 0);
  const int width = minimumDigits > 16 ? 16 : static_cast<int>(minimumDigits);
  std::string text = prefix ? "0x" : "";
  if (width > count)
    text.append(static_cast<std::size_t>(width - count), '0');
  text.append(buffer + 16 - count, static_cast<std::size_t>(count));
  return text;
}

} // namespace yarbo::host
