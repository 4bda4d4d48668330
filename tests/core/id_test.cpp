#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "yarbo/id.h"

namespace yarbo {
namespace {

struct PackedCase
{
  const char* text;
  UInt packed;
};

// Packed words worked out by hand: h = h * 31 + byte, (h & 0x7ffffffffff) + (length << 44).
constexpr PackedCase kPackedCases[] = {
  {"", 0},
  {"a", 97 + (1ull << 44)},
  {"ab", 97 * 31 + 98 + (2ull << 44)},
  {"GLSL", ((('G' * 31ull + 'L') * 31 + 'S') * 31 + 'L') + (4ull << 44)},
  // Worked out apart from the code: h needs more than 43 bits, and h's bit 43 (set here) must not
  // reach the word, whose bit 43 is the ownership mark.
  {"abcdefghi", 0x95c7178df865},
  {"0123456789", 0xa18b5e774605},
  {"net.yarbo.error.outofmemory", 0x1b06f6dfe28b8},
  // h overflows 64 bits.
  {"net.yarbo.kaleidon.registry.kaleidonnoiseclasses", 0x3049436cb8289},
};

TEST(IdTest, PacksHashAndLength)
{
  for (const PackedCase& c : kPackedCases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MakeId(c.text)._packed, c.packed);
    EXPECT_FALSE(MakeId(c.text).OwnsChars());
  }
}

TEST(IdTest, LongTextWrapsTheHashInto43Bits)
{
  const char* text = "net.yarbo.kaleidon.registry.kaleidonnoiseclasses";
  UInt h = 0;
  for (const char* p = text; *p; ++p)
    h = h * 31 + static_cast<unsigned char>(*p);
  const UInt length = std::char_traits<char>::length(text);
  EXPECT_NE(h & ~kIdHashMask, 0u) << "the text must be long enough to overflow 43 bits";
  EXPECT_EQ(MakeId(text)._packed, (h & kIdHashMask) + (length << 44));
  EXPECT_EQ(MakeId(text).GetLength(), length);
}

TEST(IdTest, PackedWordIsAConstantExpression)
{
  static constexpr Id kId = MakeId("net.yarbo.kaleidon.noise.snoise");
  static_assert(kId.GetLength() == 31);
  static_assert(!kId.OwnsChars());
  EXPECT_EQ(kId.GetView(), "net.yarbo.kaleidon.noise.snoise");
}

TEST(IdTest, EqualityIgnoresOwnershipAndComparesCharacters)
{
  const char a[] = "net.yarbo.kaleidon.noise.fbm3d";
  char b[sizeof(a)];
  std::copy(std::begin(a), std::end(a), b);
  const Id constant = MakeId(a);
  const Id owned{b, constant._packed | kIdOwnedBit};
  EXPECT_TRUE(owned.OwnsChars());
  EXPECT_EQ(constant, owned);

  // Same packed word, different characters: not equal.
  char c[sizeof(a)];
  std::copy(std::begin(a), std::end(a), c);
  c[0] = 'N';
  EXPECT_FALSE(constant == (Id{c, constant._packed}));
  // A null pointer only equals the same null pointer.
  EXPECT_FALSE(constant == (Id{nullptr, constant._packed}));
  EXPECT_EQ((Id{nullptr, 0}), (Id{nullptr, 0}));
  EXPECT_FALSE(MakeId("snoise") == MakeId("snoise4d"));
}

TEST(IdTest, IdentifiersWithoutCharactersAreEqualWhateverTheirPointers)
{
  const char text[] = "x";
  const Id empties[] = {Id{}, MakeId(""), MakeId(std::string_view(text, 0)), Id{text + 1, 0}};
  for (const Id& a : empties)
    for (const Id& b : empties)
      EXPECT_TRUE(a == b) << static_cast<const void*>(a._chars) << " and " << static_cast<const void*>(b._chars);
  static_assert(Id{} == MakeId(""));
  EXPECT_FALSE(Id{} == MakeId("x"));
  EXPECT_FALSE(MakeId("x") == Id{});
}

// A text made of `prefix` and a tail chosen so that its hash agrees with the prefix's in the 43
// bits the packed word keeps; its length is `1 << 20` more than the prefix's, which a 20-bit
// length field cannot tell from the prefix's own.
std::string OverLongTextHashingAs(std::string_view prefix)
{
  const UInt tail = kIdTextLengthLimit;
  UInt power = 1; // 31^tail
  for (UInt i = 0; i < tail; ++i)
    power *= 31;
  const UInt h = PackIdWord(prefix.data(), prefix.size()) & kIdHashMask;
  // The tail's own hash must be h * (1 - 31^tail) in the low 43 bits: written in base 31 in
  // its last bytes, each digit below 31.
  UInt wanted = (h * (1 - power)) & kIdHashMask;
  std::string text(prefix);
  text.append(tail, '\0');
  for (std::size_t i = text.size(); wanted != 0; wanted /= 31)
    text[--i] = static_cast<char>(wanted % 31);
  return text;
}

TEST(IdTest, AnOverLongTextNeverEqualsAShorterOne)
{
  const std::string_view shortText = "net.yarbo.kaleidon.noise.snoise3d";
  const std::string longText = OverLongTextHashingAs(shortText);
  ASSERT_EQ(longText.size(), kIdTextLengthLimit + shortText.size());
  UInt h = 0;
  for (char c : longText)
    h = h * 31 + static_cast<UChar>(c);
  ASSERT_EQ(h & kIdHashMask, MakeId(shortText)._packed & kIdHashMask) << "the crafted tail matches the hash";

  const Id over = MakeId(std::string_view(longText));
  EXPECT_TRUE(over.IsOverLong());
  EXPECT_FALSE(over == MakeId(shortText));
  EXPECT_FALSE(MakeId(shortText) == over);
  EXPECT_FALSE(over == Id{});
  EXPECT_FALSE(Id{} == over);
  EXPECT_TRUE(over == over);
  const std::string other(kIdTextLengthLimit, 'a');
  EXPECT_FALSE(over == MakeId(std::string_view(other)));

  // Lengths around the limit: below it the length is kept, from it on the text is over-long.
  const std::string text(2 * kIdTextLengthLimit, 'a');
  struct LengthCase
  {
    UInt length;
    Bool overLong;
  };
  for (const LengthCase& c : {LengthCase{kIdTextLengthLimit - 1, false}, LengthCase{kIdTextLengthLimit, true},
                              LengthCase{kIdTextLengthLimit + 1, true}, LengthCase{2 * kIdTextLengthLimit, true}})
  {
    SCOPED_TRACE(c.length);
    const Id id = MakeId(std::string_view(text.data(), c.length));
    EXPECT_EQ(id.IsOverLong(), c.overLong);
    EXPECT_EQ(id.GetLength(), c.overLong ? 0 : c.length);
    EXPECT_FALSE(id == MakeId(std::string_view(text.data(), 1)));
    EXPECT_FALSE(id == Id{});
  }
}

// The constant form refuses an over-long text at compile time (this file is compiled with a
// constant-evaluation loop limit high enough to hash texts of that length).
template <std::size_t N> struct ZeroText
{
  char chars[N] = {};
};
constexpr ZeroText<kIdTextLengthLimit> kLimitText{};
template <std::size_t length>
concept MakesConstantId = requires
{
  typename std::integral_constant<UInt, MakeId(std::string_view(kLimitText.chars, length))._packed>;
};
static_assert(MakesConstantId<kIdTextLengthLimit - 1>);
static_assert(!MakesConstantId<kIdTextLengthLimit>);
static_assert(MakeId(std::string_view(kLimitText.chars, kIdTextLengthLimit - 1)).GetLength() == kIdTextLengthLimit - 1);

} // namespace
} // namespace yarbo
