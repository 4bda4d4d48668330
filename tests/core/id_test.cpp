#include <gtest/gtest.h>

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

} // namespace
} // namespace yarbo
