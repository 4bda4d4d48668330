// Sample specifications for the tests: values written through their members, as the family's
// other modules fill them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "yarbo/kaleidon_specification.h"
#include "yarbo/system_interface.h"

namespace yarbo::testing {

// Replaces the bytes of `value` by `bytes`: inline up to 24, else in a block of exactly their size.
inline void SetBytes(KaleidonSpecification& value, const std::vector<UChar>& bytes)
{
  BufferedByteArray& data = value._data;
  // Only a block is given back; inline bytes belong to the value itself. This comes before
  // MakeEmpty, after which the old pointer is gone.
  if (data._capacity > 0 && !data.IsInline())
    SystemInterface::Free(data._data);
  // Leaves the pointer at the inline buffer, where up to 24 bytes are then written directly. From
  // 25 on, the pointer is replaced by a new block.
  data.MakeEmpty();
  const Int n = static_cast<Int>(bytes.size());
  if (n > BufferedByteArray::kInlineCapacity)
    data._data = static_cast<UChar*>(SystemInterface::Alloc(n, YARBO_HERE));
  // With no bytes the vector's pointer may be null, which memcpy must not be given even for size
  // zero.
  if (n > 0)
    std::memcpy(data._data, bytes.data(), bytes.size());
  // Capacity follows the count even inline: 10 bytes give 10, not 24. The growth tests rely on
  // this.
  data._count = data._capacity = n;
}

// Returns a copy, so it stays valid when the value is later moved, changed or refilled from it.
inline std::vector<UChar> BytesOf(const KaleidonSpecification& value)
{
  return std::vector<UChar>(value._data._data, value._data._data + value._data._count);
}

// Steps of 7 make neighbours differ, so misplaced bytes show: CountingBytes(3, 1) gives 1, 8, 15.
// Results past 255 wrap, and values repeat only after 256 bytes.
inline std::vector<UChar> CountingBytes(Int n, UChar first)
{
  std::vector<UChar> bytes(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i)
    bytes[i] = static_cast<UChar>(first + 7 * i);
  return bytes;
}

struct SpecificationSample
{
  UInt32 _flags;
  Int _byteCount;
  // The text expected for _flags. Bits without a name are printed as a number: 0xc1 is 1, 0x40 and
  // an unnamed 0x80.
  const char* _flagsText;
};

// Inline, inline, exactly the inline buffer, on the heap.
inline constexpr SpecificationSample kSpecificationSamples[] = {
  {1, 1, "AVAILABLE_RESOURCES"},
  {6, 10, "DRAWPASS|SHADING_LANGUAGE_ID"},
  {0, 24, "NONE"},
  {0xc1, 30, "AVAILABLE_RESOURCES|VERTEX_OUTPUT_STAGE|0x80"},
};

// `sample` must be 0 to 3, as it indexes the table unchecked. Each member gets its own base
// number, so a copy that mixes up two members is noticed. A value that is already filled can be
// filled again, since SetBytes releases the old bytes.
inline void MakeSpecificationSample(KaleidonSpecification& value, Int sample)
{
  const SpecificationSample& s = kSpecificationSamples[sample];
  value._flags = s._flags;
  value._drawPassTypeHash = 0x1000 + sample;
  value._shadingLanguageId = 0x2000 + sample;
  value._shadingLanguageVersion = 300 + static_cast<UInt32>(sample);
  value._kaleidonTypeId = 0x3000 + sample;
  value._kaleidonSubtypeId = 0x4000 + sample;
  value._kaleidonVersion = 7 + static_cast<UInt32>(sample);
  value._stageFlagsOffset = static_cast<signed char>(sample);
  // The transient members are filled too, so that tests can tell whether an operation carried,
  // kept or reset them.
  value._transientValue = 0x5000 + sample;
  value._transientOffsetA = static_cast<signed char>(10 + sample);
  value._transientOffsetB = static_cast<signed char>(20 + sample);
  SetBytes(value, CountingBytes(s._byteCount, static_cast<UChar>(0x31 + sample)));
}

// The members a copy copies: 1 to 8 and the bytes.
inline void ExpectSpecificationCopied(const KaleidonSpecification& copy, const KaleidonSpecification& source)
{
  EXPECT_EQ(copy._flags, source._flags);
  EXPECT_EQ(copy._drawPassTypeHash, source._drawPassTypeHash);
  EXPECT_EQ(copy._shadingLanguageId, source._shadingLanguageId);
  EXPECT_EQ(copy._shadingLanguageVersion, source._shadingLanguageVersion);
  EXPECT_EQ(copy._kaleidonTypeId, source._kaleidonTypeId);
  EXPECT_EQ(copy._kaleidonSubtypeId, source._kaleidonSubtypeId);
  EXPECT_EQ(copy._kaleidonVersion, source._kaleidonVersion);
  EXPECT_EQ(copy._stageFlagsOffset, source._stageFlagsOffset);
  // Compared by content, because a copy in a block has another address.
  EXPECT_EQ(BytesOf(copy), BytesOf(source));
}

inline void ExpectSpecificationDefault(const KaleidonSpecification& value)
{
  EXPECT_EQ(value._flags, 0u);
  EXPECT_EQ(value._drawPassTypeHash, 0u);
  EXPECT_EQ(value._shadingLanguageId, 0u);
  EXPECT_EQ(value._shadingLanguageVersion, 0u);
  EXPECT_EQ(value._kaleidonTypeId, 0u);
  EXPECT_EQ(value._kaleidonSubtypeId, 0u);
  EXPECT_EQ(value._kaleidonVersion, 0u);
  EXPECT_EQ(value._stageFlagsOffset, -1);
  EXPECT_EQ(value._transientOffsetA, -1);
  EXPECT_EQ(value._transientOffsetB, -1);
  EXPECT_EQ(value._transientValue, 0u);
  EXPECT_EQ(value._transientMap._table, nullptr);
  // An empty map has no table, and its mask of -1 fits the rule of size less one for size zero.
  EXPECT_EQ(value._transientMap._mask, -1);
  EXPECT_EQ(value._transientMap._usedBuckets, nullptr);
  EXPECT_EQ(value._transientMap._count, 0);
  EXPECT_FLOAT_EQ(value._transientMap._loadFactor, 0.65f);
  EXPECT_TRUE(value._data.IsInline());
  EXPECT_EQ(value._data._count, 0);
  EXPECT_EQ(value._data._capacity, 0);
}

// Builds the text without the module's help. It knows only flags that occur in the sample table;
// others would give an empty flags part. Sample 0 gives "AVAILABLE_RESOURCES, data: 31".
inline std::string ExpectedSpecificationText(const KaleidonSpecification& value)
{
  std::string flags;
  for (const SpecificationSample& s : kSpecificationSamples)
    if (s._flags == value._flags)
      flags = s._flagsText;
  std::string text = flags + ", data: ";
  // Two digits and the closing zero that snprintf writes.
  char digits[3];
  for (UChar b : BytesOf(value))
  {
    std::snprintf(digits, sizeof(digits), "%02x", b);
    text += digits;
  }
  return text;
}

} // namespace yarbo::testing
