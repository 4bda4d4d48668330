// `StringInterface::PrivateEnumToString`: the text of an enumeration value.
//
// Values are compared in the enumeration's own size, so a 32-bit value widened with its sign
// matches the table's entry however the table wrote it.
// - Plain: the name of the first entry with the value; a value without a name prints as its
//   decimal number ("-3", "12345").
// - Flags: 0 prints the name of a zero entry, else "0". A value equal to one entry prints
//   that name alone (so a name for a combination is used as it stands). Otherwise the names of
//   the entries whose bits are all set, in table order, each only when it adds a bit not yet
//   named, joined with "|"; bits without a name follow as one hexadecimal number
//   ("READ|WRITE|0x40"; only unnamed bits: "0x40").
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/text/text.h"

namespace yarbo::host {
namespace {

UInt SizeMask(Int size)
{
  return size >= 1 && size < 8 ? (UInt(1) << (size * 8)) - 1 : ~UInt(0);
}

struct Entry
{
  UInt _bits;
  const char* _name;
};

// Calls `visit(entry)` for each entry until it returns true.
template <typename Visit> void ForEachEntry(const EnumDescription& description, Visit visit)
{
  if (!description._values || !description._names)
    return;
  const UInt mask = SizeMask(description._size);
  const char* name = description._names;
  for (Int i = 0; i < description._count; ++i, name += std::strlen(name) + 1)
    if (visit(Entry{static_cast<UInt>(description._values[i]) & mask, name}))
      return;
}

std::string PlainText(const EnumDescription& description, Int value, UInt bits)
{
  std::string text;
  ForEachEntry(description, [&](const Entry& e) {
    if (e._bits == bits)
      text = e._name;
    return !text.empty();
  });
  return text.empty() ? std::to_string(value) : text;
}

std::string FlagsText(const EnumDescription& description, UInt bits)
{
  std::string exact;
  ForEachEntry(description, [&](const Entry& e) {
    if (e._bits == bits)
      exact = e._name;
    return !exact.empty();
  });
  if (!exact.empty() || bits == 0)
    return bits == 0 && exact.empty() ? "0" : exact;
  std::string text;
  UInt named = 0;
  ForEachEntry(description, [&](const Entry& e) {
    if (e._bits != 0 && (bits & e._bits) == e._bits && (e._bits & ~named) != 0)
    {
      text += text.empty() ? "" : "|";
      text += e._name;
      named |= e._bits;
    }
    return false;
  });
  if (const UInt rest = bits & ~named)
  {
    char number[24];
    std::snprintf(number, sizeof(number), "0x%" PRIx64, rest);
    text += text.empty() ? "" : "|";
    text += number;
  }
  return text;
}

} // namespace

String PrivateEnumToString(const EnumDescription& description, Int value)
{
  const UInt bits = static_cast<UInt>(value) & SizeMask(description._size);
  const std::string text = description._isFlags ? FlagsText(description, bits) : PlainText(description, value, bits);
  return StringFromUtf8(text);
}

} // namespace yarbo::host
