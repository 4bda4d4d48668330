// `String` to 8-bit text and to UTF-8.
#include "host/errors/errors.h"
#include "host/text/text.h"
#include "host/text/text_block.h"
#include "host/text/utf8.h"

namespace yarbo::host {

// Sizes first, then fills: the first pass must count exactly what the second writes, because
// nothing checks `out` against the end of the block. For U+00E9 followed by U+20AC the UTF-8 count
// is 2 + 3 = 5 bytes, while the 8-bit form keeps one byte per character and gives E9 and '?'.
Result<CString> GetCString(const String& text, StringEncoding encoding)
{
  // Past this check, "not Utf8" means 8-bit, which the last branch of the filling loop relies on.
  if (encoding != StringEncoding::Utf8 && encoding != StringEncoding::EightBit)
    return CreateError(HostError::IllegalArgument, kTextLocation, String());
  const std::u32string_view chars = text.GetView();
  Int length = static_cast<Int>(chars.size());
  if (encoding == StringEncoding::Utf8)
  {
    length = 0;
    for (char32_t c : chars)
      length += c < 0x80 ? 1 : Utf8Size(c);
  }
  CStringData* data = NewTextBlock<char>(length, kTextLocation);
  if (!data)
    return CreateError(HostError::OutOfMemory, kTextLocation, String());
  char* out = data->_chars;
  for (char32_t c : chars)
  {
    if (c < 0x80) // ASCII, most of any text, is the same byte in both encodings
      *out++ = static_cast<char>(c);
    else if (encoding == StringEncoding::Utf8)
      out = EncodeUtf8(c, out);
    else
      *out++ = c <= 0xFF ? static_cast<char>(c) : '?';
  }
  // The block came zeroed with room for one character more, so the terminating zero is already in
  // place.
  data->_length = length;
  return CString::Adopt(data);
}

std::string ToUtf8(const String& text)
{
  std::string out;
  for (char32_t c : text.GetView())
    EncodeUtf8(c, out);
  return out;
}

String StringFromUtf8(std::string_view utf8)
{
  Result<String> r = CreateString(utf8.data(), static_cast<Int>(utf8.size()), kTextLocation);
  return r.IsOk() ? std::move(r.GetValue()) : String();
}

} // namespace yarbo::host
