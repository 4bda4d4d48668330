#include "host/text/utf8.h"

#include <cstring>

namespace yarbo::host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

Bool IsContinuation(const char* bytes, Int i, Int length)
{
  return i < length && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
}

// The code point at `i` and its byte count; malformed, overlong and surrogate sequences give
// U+FFFD for their first byte.
char32_t DecodeOne(const char* bytes, Int i, Int length, Int& size)
{
  const auto lead = static_cast<unsigned char>(bytes[i]);
  // Stays 1 until the whole sequence is accepted, so decoding resumes at the very next byte: E2 82
  // 41 gives U+FFFD, U+FFFD, 'A'.
  size = 1;
  if (lead < 0x80)
    return lead;
  Int count = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0)
    count = 1, cp = lead & 0x1F, minimum = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    count = 2, cp = lead & 0x0F, minimum = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    count = 3, cp = lead & 0x07, minimum = 0x10000;
  else
    return kReplacement;
  for (Int k = 1; k <= count; ++k)
  {
    if (!IsContinuation(bytes, i + k, length))
      return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
  }
  // `minimum` catches overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return kReplacement;
  size = count + 1;
  return cp;
}

// How many bytes from `i` on are ASCII, counted in whole words of eight bytes.
Int AsciiRun(const char* bytes, Int i, Int length)
{
  Int run = 0;
  for (UInt word = 0; i + run + 8 <= length; run += 8)
  {
    std::memcpy(&word, bytes + i + run, 8);
    if (word & 0x8080808080808080u)
      break;
  }
  return run;
}

} // namespace

Int DecodeUtf8(const char* bytes, Int length, char32_t* out)
{
  Int n = 0;
  for (Int i = 0; i < length;)
  {
    // ASCII, most of any text, is one character per byte: no sequence to decode.
    const Int run = AsciiRun(bytes, i, length);
    if (out)
      for (Int k = 0; k < run; ++k)
        out[n + k] = static_cast<unsigned char>(bytes[i + k]);
    i += run;
    n += run;
    if (i == length)
      break;
    Int size = 0;
    const char32_t cp = DecodeOne(bytes, i, length, size);
    if (out)
      out[n] = cp;
    i += size;
    ++n;
  }
  return n;
}

Int Utf8Size(char32_t c)
{
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : c <= 0x10FFFF ? 4 : 3;
}

char* EncodeUtf8(char32_t c, char* out)
{
  if (c > 0x10FFFF)
    c = kReplacement;
  if (c < 0x80)
  {
    *out++ = static_cast<char>(c);
    return out;
  }
  const Int size = Utf8Size(c);
  static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Fills from the last byte, six bits at a time, and leaves the top bits for the lead: U+20AC
  // gives AC, then 82, then E0 | 2 = E2.
  for (Int k = size - 1; k > 0; --k, c >>= 6)
    out[k] = static_cast<char>(0x80 | (c & 0x3F));
  out[0] = static_cast<char>(kLead[size] | c);
  return out + size;
}

void EncodeUtf8(char32_t c, std::string& out)
{
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(EncodeUtf8(c, bytes) - bytes));
}

} // namespace yarbo::host
