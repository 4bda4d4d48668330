// `Id`: the host's identifier. A character pointer and one packed 64-bit word:
//   packed = (h & 0x7ffffffffff) + (length << 44),  h = h * 31 + byte over the characters;
// bit 43 marks characters that the identifier owns (a reference-counted host block).
// Two identifiers are equal when their packed words agree apart from bit 43 and their
// characters agree (the same pointer, no characters at all, or the same bytes).
//
// The length field holds 20 bits: a text of 2^20 bytes or more is no identifier. A constant
// `MakeId` of such a text does not compile; at run time it gives an over-long identifier,
// which equals only itself. Code that makes identifiers from outside text refuses such texts
// with an error first (`MakeIdOfText`, yarbo/owned_id.h).
//
//   constexpr yarbo::Id kGlsl = yarbo::MakeId("GLSL");   // packed word computed at compile time
#pragma once

#include <string_view>
#include <type_traits>

#include "yarbo/base.h"

namespace yarbo {

inline constexpr UInt kIdHashMask = 0x7ffffffffffull;
inline constexpr UInt kIdOwnedBit = 1ull << 43;
inline constexpr int kIdLengthShift = 44;
// The length of the shortest text that does not fit the length field.
inline constexpr UInt kIdTextLengthLimit = 1ull << (64 - kIdLengthShift);
// The packed word of an over-long identifier: length 0 with hash bits set, a word that no text
// packs to.
inline constexpr UInt kIdOverLongWord = kIdHashMask;

constexpr UInt PackIdWord(const char* chars, UInt length)
{
  UInt h = 0;
  for (UInt i = 0; i < length; ++i)
    h = h * 31 + static_cast<UChar>(chars[i]);
  return (h & kIdHashMask) + (length << kIdLengthShift);
}

struct Id
{
  const char* _chars = nullptr;
  UInt _packed = 0;

  constexpr UInt GetLength() const { return _packed >> kIdLengthShift; }
  constexpr Bool OwnsChars() const { return (_packed & kIdOwnedBit) != 0; }
  constexpr Bool IsEmpty() const { return GetLength() == 0; }
  constexpr Bool IsOverLong() const { return GetComparableWord() == kIdOverLongWord; }
  // The packed word without the ownership bit: what equality and hashes look at.
  constexpr UInt GetComparableWord() const { return _packed & ~kIdOwnedBit; }
  constexpr std::string_view GetView() const
  {
    return _chars ? std::string_view(_chars, static_cast<std::size_t>(GetLength())) : std::string_view();
  }

  friend constexpr Bool operator==(const Id& a, const Id& b)
  {
    if (a.GetComparableWord() != b.GetComparableWord())
      return false;
    if (a._chars == b._chars)
      return true;
    // With no characters there is nothing to compare; an over-long identifier equals only itself.
    if (a.GetLength() == 0)
      return !a.IsOverLong();
    if (a._chars == nullptr || b._chars == nullptr)
      return false;
    return a.GetView() == b.GetView();
  }
};

// Called only while a constant identifier is evaluated, for a text the length field cannot
// hold: not being constexpr, it stops the compilation there.
inline void IdentifierTextIsTooLong() {}

// An identifier over constant text that it does not own.
constexpr Id MakeId(std::string_view text)
{
  if (text.size() >= kIdTextLengthLimit)
  {
    if (std::is_constant_evaluated())
      IdentifierTextIsTooLong();
    return Id{text.data(), kIdOverLongWord};
  }
  return Id{text.data(), PackIdWord(text.data(), text.size())};
}

} // namespace yarbo
