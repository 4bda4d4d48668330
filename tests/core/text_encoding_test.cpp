/*
 * Checks how a host string converts to eight-bit and UTF-8 text, and how the conversion fails. A
 * table of UTF-8 inputs goes through FromUtf8 and back out in both encodings; separate tests cover
 * the null string, an unknown encoding and failed allocations.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/text/text.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

String FromUtf8(const std::string& utf8)
{
  Result<String> r = StringInterface::Create(utf8.data(), static_cast<Int>(utf8.size()), YARBO_HERE);
  EXPECT_TRUE(r.IsOk());
  return r.GetValue();
}

// One input with its expected outputs. The two UTF-8 texts differ only where the input is
// malformed, since decoding has already replaced the bad byte.
struct EncodingCase
{
  const char* utf8;
  std::string_view eightBit;
  std::string_view utf8Again;
};

// A character that does not fit gives one question mark however many bytes it took: the three-byte
// U+20AC becomes a single one. The literals with \xff or \xbd before a b are split because b would
// otherwise be read as another hex digit.
constexpr EncodingCase kEncodingCases[] = {
  {"", "", ""},
  {"nvtx range", "nvtx range", "nvtx range"},
  {"caf\xc3\xa9", "caf\xe9", "caf\xc3\xa9"},                                 // U+00E9 fits one byte
  {"\xc3\xbf\xc4\x80", "\xff?", "\xc3\xbf\xc4\x80"},                         // U+00FF fits, U+0100 does not
  {"\xe2\x82\xac \xf0\x9f\x98\x80", "? ?", "\xe2\x82\xac \xf0\x9f\x98\x80"}, // three- and four-byte sequences
  {"a\xff"
   "b",
   "a?b",
   "a\xef\xbf\xbd"
   "b"}, // a malformed byte is U+FFFD
  // Eight ASCII bytes at a time are one character each, up to a sequence in or after the eight.
  {"abcdefgh\xc3\xa9ijklmnopqrstuvwx", "abcdefgh\xe9ijklmnopqrstuvwx", "abcdefgh\xc3\xa9ijklmnopqrstuvwx"},
  {"abcdefg\xc3\xa9hijklmnopqrstuvw", "abcdefg\xe9hijklmnopqrstuvw", "abcdefg\xc3\xa9hijklmnopqrstuvw"},
  {"abcdefghijklmnop\xff", "abcdefghijklmnop?", "abcdefghijklmnop\xef\xbf\xbd"},
};

TEST(GetCStringTest, EightBitAndUtf8Conversions)
{
  for (const EncodingCase& c : kEncodingCases)
  {
    SCOPED_TRACE(c.utf8);
    const String text = FromUtf8(c.utf8);
    Result<CString> eightBit = StringInterface::GetCString(text, StringEncoding::EightBit);
    ASSERT_TRUE(eightBit.IsOk());
    EXPECT_EQ(eightBit.GetValue().GetView(), c.eightBit);
    // The view's length leaves out the terminator, so the zero after the last character is checked
    // separately.
    EXPECT_EQ(eightBit.GetValue().GetChars()[c.eightBit.size()], '\0');
    Result<CString> utf8 = StringInterface::GetCString(text, StringEncoding::Utf8);
    ASSERT_TRUE(utf8.IsOk());
    EXPECT_EQ(utf8.GetValue().GetView(), c.utf8Again);
  }
}

TEST(GetCStringTest, ANullStringIsTheEmptyText)
{
  Result<CString> r = StringInterface::GetCString(String(), StringEncoding::EightBit);
  ASSERT_TRUE(r.IsOk());
  // The result must be a real empty text, not a null one, so that its characters can be read.
  ASSERT_FALSE(r.GetValue().IsNull());
  EXPECT_EQ(r.GetValue().GetChars()[0], '\0');
}

TEST(GetCStringTest, UnknownEncodingAndFailedAllocationAreErrors)
{
  const String text = FromUtf8("name");
  Result<CString> unknown = StringInterface::GetCString(text, static_cast<StringEncoding>(7));
  EXPECT_TRUE(unknown.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  // The callable has to accept both outcomes, success with the right text or OutOfMemory. The
  // source string is made outside it, so only the conversion's allocations are swept.
  testing::SweepAllocations(
    [&] {
      Result<CString> r = StringInterface::GetCString(text, StringEncoding::EightBit);
      if (r.IsOk())
        EXPECT_EQ(r.GetValue().GetView(), "name");
      else
        EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
    },
    [](bool) {});
}

} // namespace
} // namespace yarbo
