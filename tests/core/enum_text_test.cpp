/*
 * Checks how an enumeration's value becomes text from a description made of a value table and a
 * name table. Plain enumerations look for an equal value and otherwise print a decimal number;
 * flag enumerations can also join several names with `|` and print unnamed bits in hexadecimal.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/text/text.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

constexpr Int kPlainValues[] = {0, 1, 2, 100000, -1};
// Names are separated by zero bytes and stand in the order of the values; the literal's own
// terminator ends the last one.
constexpr char kPlainNames[] = "OK\0FAILED\0OUT_OF_MEMORY\0INTERNAL\0NEGATIVE";
constexpr EnumDescription kPlain = {"PLAIN", 4, false, kPlainValues, kPlainNames, 5};

// A zero entry, three bits, a name for a combination, and bit 31 of a 32-bit enumeration.
constexpr Int kFlagValues[] = {0, 1, 2, 4, 3, 0x80000000};
constexpr char kFlagNames[] = "NONE\0READ\0WRITE\0EXEC\0READWRITE\0HIGH";
constexpr EnumDescription kFlags = {"FLAGS", 4, true, kFlagValues, kFlagNames, 6};

// Has no entry for zero, so zero must print as a number.
constexpr Int kBareValues[] = {1, 2};
constexpr char kBareNames[] = "A\0B";
constexpr EnumDescription kBareFlags = {"BARE", 4, true, kBareValues, kBareNames, 2};

struct EnumCase
{
  const EnumDescription* description;
  Int value;
  const char* text;
};

// An exact match comes first, so 3 is READWRITE. Otherwise names are joined: 7 is READ, WRITE and
// EXEC, with nothing left for READWRITE, and 0x41 is READ plus the unnamed rest 0x40.
constexpr EnumCase kEnumCases[] = {
  {&kPlain, 0, "OK"},
  {&kPlain, 100000, "INTERNAL"},
  {&kPlain, -1, "NEGATIVE"},
  {&kPlain, 0xffffffff, "NEGATIVE"}, // compared in the enumeration's 4 bytes
  {&kPlain, 7, "7"},
  {&kPlain, -3, "-3"},
  {&kFlags, 0, "NONE"},
  {&kFlags, 2, "WRITE"},
  {&kFlags, 3, "READWRITE"},
  {&kFlags, 5, "READ|EXEC"},
  {&kFlags, 7, "READ|WRITE|EXEC"},
  {&kFlags, 0x41, "READ|0x40"},
  {&kFlags, static_cast<Int>(static_cast<Int32>(0x80000001)), "READ|HIGH"}, // widened with its sign
  {&kFlags, 0x40, "0x40"},
  {&kBareFlags, 0, "0"},
  {&kBareFlags, 3, "A|B"},
};

TEST(EnumToStringTest, PlainAndFlagsValues)
{
  for (const EnumCase& c : kEnumCases)
  {
    SCOPED_TRACE(::testing::Message() << c.description->_name << " " << c.value);
    EXPECT_EQ(host::ToUtf8(StringInterface::PrivateEnumToString(*c.description, c.value)), c.text);
  }
}

TEST(EnumToStringTest, ADescriptionWithoutTablesPrintsNumbers)
{
  // The count says 3 although both tables are null, so the tables must be checked before the count
  // is used.
  const EnumDescription empty = {"EMPTY", 4, false, nullptr, nullptr, 3};
  EXPECT_EQ(host::ToUtf8(StringInterface::PrivateEnumToString(empty, 12)), "12");
  const EnumDescription emptyFlags = {"EMPTY", 4, true, nullptr, nullptr, 3};
  EXPECT_EQ(host::ToUtf8(StringInterface::PrivateEnumToString(emptyFlags, 12)), "0xc");
}

} // namespace
} // namespace yarbo
