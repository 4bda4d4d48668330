// CRC-32C: every implementation against a bitwise reference and the RFC 3720 vectors, at
// every length 0-512 and every alignment 0-63, so that each step of the split (head bytes, the
// 4-byte step, words, the three streams, the tail) meets every boundary.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "datatypes/kd_crc32c.h"
#include "tests/datatypes/crc32c_reference.h"

namespace yarbo {
namespace {

using testing::BitwiseCrc32c;

// Asks the processor the test runs on, not the compiler's target flags.
Bool HasSse42()
{
  return __builtin_cpu_supports("sse4.2");
}

struct Implementation
{
  const char* _name;
  UInt32 (*_crc)(const void*, Int);
  Bool _needsSse42;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const Implementation& implementation, std::ostream* out)
{
  *out << implementation._name;
}

const Implementation kImplementations[] = {
  {"slicing by eight", Crc32cPortable, false},
  {"one instruction stream", Crc32cSse42SingleStream, true},
  {"instruction, three streams from 256 bytes", Crc32cSse42, true},
};

class Crc32cTest : public ::testing::TestWithParam<Implementation>
{
protected:
  // A skip in SetUp keeps the test body from running, so SSE4.2 instructions are not executed on a
  // processor that lacks them.
  void SetUp() override
  {
    if (GetParam()._needsSse42 && !HasSse42())
      GTEST_SKIP() << "the processor has no SSE4.2";
  }
};

TEST_P(Crc32cTest, GivesTheRfc3720Vectors)
{
  const auto crc = GetParam()._crc;
  const char* digits = "123456789";
  EXPECT_EQ(crc(digits, 9), 0xE3069283u);
  std::vector<UChar> bytes(32, 0);
  EXPECT_EQ(crc(bytes.data(), 32), 0x8A9136AAu);
  std::fill(bytes.begin(), bytes.end(), 0xff);
  EXPECT_EQ(crc(bytes.data(), 32), 0x62A8AB43u);
  for (int i = 0; i < 32; ++i)
    bytes[i] = static_cast<UChar>(i);
  EXPECT_EQ(crc(bytes.data(), 32), 0x46DD794Eu);
  for (int i = 0; i < 32; ++i)
    bytes[i] = static_cast<UChar>(31 - i);
  EXPECT_EQ(crc(bytes.data(), 32), 0x113FDB5Cu);
  // No bytes leave the initial all-ones value, whose final inversion is 0; the null pointer must
  // not be read.
  EXPECT_EQ(crc(nullptr, 0), 0u);
}

TEST_P(Crc32cTest, AgreesWithTheBitwiseReferenceAtEveryLengthAndAlignment)
{
  const auto crc = GetParam()._crc;
  constexpr Int kMaxLength = 512, kAlignments = 64;
  // Bytes right before the end of their block, so that a read past the end shows under ASan.
  std::vector<UChar> pattern(kMaxLength);
  UInt32 state = 12345;
  // A fixed seed gives the same bytes on every run. The top byte is taken because the low bits of
  // such a generator repeat after short periods.
  for (UChar& b : pattern)
    b = static_cast<UChar>((state = state * 1103515245u + 12345u) >> 24);
  for (Int alignment = 0; alignment < kAlignments; ++alignment)
    for (Int length = 0; length <= kMaxLength; ++length)
    {
      // The extra byte keeps the block non-empty when alignment and length are both 0. The
      // alignment is an offset from the block's start.
      std::vector<UChar> block(static_cast<std::size_t>(alignment + length) + 1);
      UChar* bytes = block.data() + alignment;
      std::memcpy(bytes, pattern.data(), static_cast<std::size_t>(length));
      auto exact = std::vector<UChar>(bytes, bytes + length);
      const UInt32 expected = BitwiseCrc32c(bytes, length);
      // The data pointer of an empty vector may or may not be null, so length 0 passes null
      // explicitly.
      ASSERT_EQ(crc(exact.empty() ? nullptr : exact.data(), length), expected) << "length " << length;
      ASSERT_EQ(crc(bytes, length), expected) << "length " << length << ", alignment " << alignment;
    }
}

TEST_P(Crc32cTest, LongInputsAgreeWithTheReference)
{
  const auto crc = GetParam()._crc;
  for (Int length : {Int(4096), Int(3 * 16384 + 777), Int(200000)})
  {
    // Three bytes more than the length leave room for the run that starts at offset 3.
    std::vector<UChar> bytes(static_cast<std::size_t>(length) + 3);
    // The product alone repeats every 256 bytes. The shifted term adds 2 per 256, so neighbouring
    // blocks differ and joining the streams in the wrong order can change the result.
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<UChar>(i * 131 + (i >> 7));
    for (Int offset : {0, 3})
    {
      EXPECT_EQ(crc(bytes.data() + offset, length), BitwiseCrc32c(bytes.data() + offset, length))
        << "length " << length;
    }
  }
}

// Named by the implementation's words: "slicing by eight" is SlicingByEight.
INSTANTIATE_TEST_SUITE_P(Implementations, Crc32cTest, ::testing::ValuesIn(kImplementations), [](const auto& info) {
  // GoogleTest accepts only letters, digits and underscores in a parameter name, so spaces and
  // commas are dropped.
  std::string name;
  Bool wordStart = true;
  for (const char* c = info.param._name; *c; ++c)
  {
    // The character functions are undefined for negative values, which a plain char can hold.
    const unsigned char letter = static_cast<unsigned char>(*c);
    if (std::isalnum(letter))
      name += static_cast<char>(wordStart ? std::toupper(letter) : letter);
    // Anything that is not a letter or digit starts a new word, so the third name becomes
    // InstructionThreeStreamsFrom256Bytes.
    wordStart = !std::isalnum(letter);
  }
  return name;
});

TEST(Crc32cSelectionTest, BothChoicesGiveTheSameHash)
{
  const char* text = "the quick brown fox jumps over the lazy dog, again and again and again";
  const Int size = static_cast<Int>(std::strlen(text));
  EXPECT_EQ(Crc32c(text, size, false), BitwiseCrc32c(text, size));
  // The choice that uses the instruction is called only where the processor has it; the other has
  // just been held to the reference.
  if (HasSse42())
  {
    EXPECT_EQ(Crc32c(text, size, true), Crc32c(text, size, false));
  }
}

} // namespace
} // namespace yarbo
