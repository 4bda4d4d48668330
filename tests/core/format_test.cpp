/*
 * Checks the text made by `StringConversionInterface`: format strings with `@` placeholders, and
 * the direct conversions of integers, floats and hexadecimal numbers. Results are turned into
 * UTF-8 and compared with literal texts, most of them kept in tables of cases. The last test ties
 * both halves together by requiring the same text for an address from either route.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/text/text.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

// Passes the lengths of the format and of the argument list explicitly, so neither needs a
// terminator.
std::string FormatText(std::string_view format, const std::vector<FormatArg>& args)
{
  return host::ToUtf8(StringConversionInterface::Format(format.data(), static_cast<Int>(format.size()), args.data(),
                                                        static_cast<Int>(args.size())));
}

struct FormatCase
{
  const char* format;
  std::vector<FormatArg> args;
  const char* text;
};

TEST(FormatTest, PlaceholdersAndBracedFormats)
{
  const CString glsl = CStringInterface::GetAndCacheConstString("GLSL", 4);
  const Id id = MakeId("net.yarbo.kaleidon.noise.snoise");
  // Five bytes for three characters: each accented letter takes two bytes in UTF-8, and the length
  // given is in bytes.
  const String unicode = StringInterface::GetAndCacheConstString("\xc3\xa9t\xc3\xa9", 5);
  const Error none;
  // Each `@` takes the next argument, and braces right after it hold a printf-like format, so
  // `@{5d}` with 42 gives three spaces and 42. A format that does not suit the argument is dropped
  // and the value prints plainly. `@@` is a literal `@` and takes no argument, and surplus
  // arguments are ignored.
  const FormatCase cases[] = {
    {"no placeholder", {}, "no placeholder"},
    {"noise Id @ is unknown", {FormatArg(id)}, "noise Id net.yarbo.kaleidon.noise.snoise is unknown"},
    {"@{02x}", {FormatArg(UInt32(0x1))}, "01"},
    {"@{02x}@{02x}@{02x}", {FormatArg(UInt32(0x01)), FormatArg(UInt32(0xab)), FormatArg(UInt32(0x7f))}, "01ab7f"},
    {"@{02x}", {FormatArg(Int32(0xab))}, "ab"},
    {"@{08X}", {FormatArg(UInt(0xbeef))}, "0000BEEF"},
    {"@ @ @",
     {FormatArg(Int(-42)), FormatArg(UInt(18446744073709551615ull)), FormatArg(0.1)},
     "-42 18446744073709551615 0.1"},
    {"@{d}", {FormatArg(UInt(18446744073709551615ull))}, "18446744073709551615"},
    {"@{+.3f}|@{e}", {FormatArg(3.14159), FormatArg(1500.0)}, "+3.142|1.500000e+03"},
    {"@{5d}|@{-5d}|", {FormatArg(Int(42)), FormatArg(Int(42))}, "   42|42   |"},
    {"@{02x}", {FormatArg(2.5)}, "2.5"}, // an integer format does not suit a float
    {"@{s}", {FormatArg(Int(7))}, "7"},  // nor an unknown conversion
    {"@{%n}", {FormatArg(Int(7))}, "7"}, // nor anything printf must not see
    {"@ and @", {FormatArg(glsl), FormatArg(unicode)}, "GLSL and \xc3\xa9t\xc3\xa9"},
    {"@", {FormatArg("chars")}, "chars"},
    {"@", {FormatArg(static_cast<const char*>(nullptr))}, "nullptr"},
    {"@", {FormatArg(static_cast<const void*>(nullptr))}, "nullptr"},
    {"@", {FormatArg(none)}, "nullptr"},
    {"mail@@host", {FormatArg(Int(1))}, "mail@host"},
    {"@ @ @{x}", {FormatArg(Int(1))}, "1 @ @{x}"}, // missing arguments stay as written
    {"@", {FormatArg(Int(1)), FormatArg(Int(2))}, "1"},
    {"@{02x", {FormatArg(Int(5))}, "5{02x"}, // an unclosed brace is text
    {"end @", {}, "end @"},
  };
  for (const FormatCase& c : cases)
  {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatText(c.format, c.args), c.text);
  }
}

TEST(FormatTest, AnErrorPrintsItsMessageOrItsClass)
{
  const String message = StringInterface::GetAndCacheConstString("the message", 11);
  const Error withMessage = MakeError(HostError::IllegalArgument, YARBO_HERE, message);
  const Error without = MakeError(HostError::NullPtr, YARBO_HERE);
  // Empties the current error first, so the texts below have to come from the two error arguments
  // themselves.
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(FormatText("@", {FormatArg(withMessage)}), "the message");
  // Without a message, the identifier of the error's class is printed.
  EXPECT_EQ(FormatText("@", {FormatArg(without)}), "net.yarbo.error.nullptr");
}

TEST(NumberTextTest, Conversions)
{
  // The smallest value is written as a subtraction because 9223372036854775808 does not fit a
  // signed 64-bit literal.
  EXPECT_EQ(host::ToUtf8(StringConversionInterface::IntToString(-9223372036854775807 - 1)), "-9223372036854775808");
  EXPECT_EQ(host::ToUtf8(StringConversionInterface::UIntToString(18446744073709551615ull)), "18446744073709551615");
  struct FloatCase
  {
    Float64 value;
    const char* text;
  };
  // The expected texts are the shortest that read back as the same number: 0.1 stays 0.1 instead
  // of showing 17 digits, and a third needs 16 digits.
  constexpr FloatCase kFloats[] = {
    {0.0, "0"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1e20, "1e+20"}, {1.0 / 3, "0.3333333333333333"}};
  for (const FloatCase& c : kFloats)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(host::ToUtf8(StringConversionInterface::FloatToString(c.value)), c.text);
  }
}

TEST(NumberTextTest, HexadecimalText)
{
  // This form has a fixed width of 16 digits, so 0xabc gets 13 leading zeros.
  EXPECT_EQ(host::ToUtf8(StringConversionInterface::HexToString(0xabc)), "0x0000000000000abc");
  struct HexCase
  {
    UInt value;
    Bool prefix;
    Bool lowerCase;
    Int minimumDigits;
    const char* text;
  };
  // `minimumDigits` pads with zeros and never cuts: 8 turns abc into 00000abc, and 0 still leaves
  // one digit for zero. A request for 40 stops at 16, the digits of a 64-bit value.
  constexpr HexCase kHex[] = {
    {0, true, true, 0, "0x0"},
    {0x7ffd5e8c1a40, true, true, 0, "0x7ffd5e8c1a40"},
    {0xabc, false, false, 0, "ABC"},
    {0xabc, true, true, 8, "0x00000abc"},
    {~UInt(0), true, true, 40, "0xffffffffffffffff"},
  };
  for (const HexCase& c : kHex)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(
      host::ToUtf8(StringConversionInterface::HexToStringWithOptions(c.value, c.prefix, c.lowerCase, c.minimumDigits)),
      c.text);
  }
}

TEST(NumberTextTest, AnAddressPrintsAsThePointerPlaceholderDoes)
{
  int object = 0;
  const void* address = &object;
  EXPECT_EQ(host::ToUtf8(StringConversionInterface::HexToStringWithOptions(reinterpret_cast<UInt>(address), 1, 1, 0)),
            FormatText("@", {FormatArg(address)}));
  char expected[32];
  // The C library's own `%p` text is the reference, so the expected form of an address follows the
  // platform.
  std::snprintf(expected, sizeof(expected), "%p", address);
  EXPECT_EQ(FormatText("@", {FormatArg(address)}), expected);
}

} // namespace
} // namespace yarbo
