/*
 * Builds, grows, caches and converts reference-counted text blocks, holding bytes for `CString`
 * and code points for `String`. One set of templates serves both character types, and the
 * interface functions are thin layers over it. Each append goes through `MakeWritable` first, so a
 * block with several owners is copied rather than changed under the others. Constants take a
 * separate path: they are cached under one mutex, in blocks this code never frees. UTF-8 input is
 * decoded twice, first to count and then to write, so that its block is sized exactly.
 */
#include "host/text.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "host/allocator.h"
#include "host/errors.h"

namespace yarbo::host {
namespace {

constexpr SourceLocation kTextLocation = {"host/text.cpp", 0, 0};
constexpr Int kMinimumCapacity = 15;

template <typename Char> Int BytesFor(Int capacity)
{
  // A capacity leaves out the terminator, hence the extra character: capacity 15 of `char32_t`
  // needs 16 * 4 = 64 bytes behind the header fields.
  return static_cast<Int>(offsetof(TextData<Char>, _chars)) + (capacity + 1) * static_cast<Int>(sizeof(Char));
}

template <typename Char> TextData<Char>* NewText(Int capacity, const SourceLocation& location)
{
  auto* data = static_cast<TextData<Char>*>(HostAlloc(BytesFor<Char>(capacity), location));
  if (data)
    data->_capacity = capacity;
  return data;
}

// Leaves `target` with a block of its own. A single owner keeps its block; a shared one is copied
// with room for at least 15 characters, and a null target gets an empty block. When memory runs
// out the target is reset, so its old text is gone from this reference.
template <typename Char> Bool MakeWritable(TextRef<Char>& target)
{
  TextData<Char>* data = target.GetData();
  if (data && HasSingleOwner(data))
    return true;
  const Int length = data ? data->_length : 0;
  TextData<Char>* copy = NewText<Char>(length > kMinimumCapacity ? length : kMinimumCapacity, kTextLocation);
  if (!copy)
  {
    target.Reset();
    return false;
  }
  if (length)
    std::memcpy(copy->_chars, data->_chars, static_cast<size_t>(length) * sizeof(Char));
  copy->_length = length;
  target = TextRef<Char>::Adopt(copy);
  return true;
}

template <typename Char> Result<void> Append(TextRef<Char>& target, const TextRef<Char>& piece)
{
  if (!MakeWritable(target))
    return CreateError(HostError::OutOfMemory, YARBO_HERE, String());
  const Int add = piece.GetLength();
  // Tested after `MakeWritable`, so even an empty piece leaves the target with a block of its own.
  if (add == 0)
    return Ok();
  TextData<Char>* data = target.GetData();
  const Int needed = data->_length + add;
  if (needed > data->_capacity)
  {
    // Doubling keeps repeated appends cheap, and `needed` is the floor: 12 characters plus 5 in a
    // block of 15 grow it to 30, while 12 plus 40 grow it to 52. A capacity of 0 stays 0 when
    // doubled, so there the floor alone sets the size.
    Int capacity = data->_capacity * 2;
    if (capacity < needed)
      capacity = needed;
    // A piece that is the target itself stays readable: copy its characters before growing.
    const Bool self = piece.GetData() == data;
    auto* grown = static_cast<TextData<Char>*>(HostRealloc(data, BytesFor<Char>(capacity), kTextLocation));
    if (!grown)
      return CreateError(HostError::OutOfMemory, YARBO_HERE, String());
    grown->_capacity = capacity;
    // The reallocation has already disposed of the old block, so the target must forget it without
    // releasing it before it takes the new one.
    target.Disown();
    target = TextRef<Char>::Adopt(grown);
    data = grown;
    if (self)
    {
      // The target's own characters now stand at the start of the grown block, and `add` equals
      // the old length, so "ab" becomes "abab".
      std::memmove(data->_chars + data->_length, data->_chars, static_cast<size_t>(add) * sizeof(Char));
      data->_length = needed;
      data->_chars[needed] = 0;
      return Ok();
    }
  }
  std::memmove(data->_chars + data->_length, piece.GetChars(), static_cast<size_t>(add) * sizeof(Char));
  data->_length = needed;
  data->_chars[needed] = 0;
  return Ok();
}

// Cached constants are permanent blocks outside the counted allocator: they live until the
// process ends, whatever module asked for them.
template <typename Char> TextData<Char>* NewPermanentText(Int length)
{
  // The 16 extra bytes go in front of the text, with the owner count in the 8 bytes directly
  // before it. `calloc` zeroes the block, which supplies the terminator the callers do not write.
  void* raw = std::calloc(1, 16 + static_cast<size_t>(BytesFor<Char>(length)));
  if (!raw)
    return nullptr;
  auto* count = reinterpret_cast<Int*>(static_cast<char*>(raw) + 8);
  *count = kPermanentCount;
  auto* data = reinterpret_cast<TextData<Char>*>(static_cast<char*>(raw) + 16);
  data->_length = data->_capacity = length;
  return data;
}

// Guards both caches. Their keys are the address and length of the characters, not the content, so
// the characters at a cached address must stay the same; equal text at two addresses gets two
// entries.
std::mutex g_cacheMutex;
std::map<std::pair<const char*, Int>, CStringData*> g_cstringCache;
std::map<std::pair<const char*, Int>, StringData*> g_stringCache;

// Decodes UTF-8 into code points; invalid bytes become U+FFFD. Returns the count written
// (`out` may be null to count only).
Int DecodeUtf8(const char* s, Int length, char32_t* out)
{
  Int n = 0;
  for (Int i = 0; i < length;)
  {
    const auto c = static_cast<unsigned char>(s[i]);
    // Stands unless a lead byte with enough bytes after it is found. A sequence cut off by the end
    // gives one U+FFFD per byte, so E2 82 at the end yields two. C3 A9 yields (3 << 6) | 0x29 =
    // U+00E9.
    char32_t cp = 0xFFFD;
    Int size = 1;
    if (c < 0x80)
      cp = c;
    else if ((c >> 5) == 6 && i + 1 < length)
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F), size = 2;
    else if ((c >> 4) == 14 && i + 2 < length)
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F), size = 3;
    else if ((c >> 3) == 30 && i + 3 < length)
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F), size = 4;
    if (out)
      out[n] = cp;
    ++n;
    i += size;
  }
  return n;
}

// Appends one to four bytes, by the size of the code point: U+20AC is below 0x10000 and becomes E2
// 82 AC.
void EncodeUtf8(char32_t c, std::string& out)
{
  if (c < 0x80)
    out += static_cast<char>(c);
  else if (c < 0x800)
    out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
  else if (c < 0x10000)
    out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
      out += static_cast<char>(0x80 | (c & 0x3F));
  else
    out += static_cast<char>(0xF0 | (c >> 18)), out += static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

CString CachedConstCString(const char* chars, Int length)
{
  std::lock_guard lock(g_cacheMutex);
  CStringData*& slot = g_cstringCache[{chars, length}];
  if (!slot)
  {
    slot = NewPermanentText<char>(length);
    // The map entry stays null after a failed allocation, so a later call for the same constant
    // tries again.
    if (!slot)
      return CString();
    std::memcpy(slot->_chars, chars, static_cast<size_t>(length));
  }
  return CString::Share(slot);
}

Bool MakeWritableCString(CString& target)
{
  return MakeWritable(target);
}

Result<void> AppendCString(CString& target, const CString& piece)
{
  return Append(target, piece);
}

Result<CString> CreateCString(const char* chars, Int length, const SourceLocation& location)
{
  // The capacity is exactly the length, so the first append of any characters has to grow the
  // block.
  CStringData* data = NewText<char>(length, location);
  if (!data)
    return CreateError(HostError::OutOfMemory, location, String());
  if (length)
    std::memcpy(data->_chars, chars, static_cast<size_t>(length));
  data->_length = length;
  return CString::Adopt(data);
}

String CachedConstString(const char* chars, Int length)
{
  std::lock_guard lock(g_cacheMutex);
  StringData*& slot = g_stringCache[{chars, length}];
  if (!slot)
  {
    const Int count = DecodeUtf8(chars, length, nullptr);
    slot = NewPermanentText<char32_t>(count);
    if (!slot)
      return String();
    // Decodes the same bytes as the counting pass, so exactly `count` code points are written.
    DecodeUtf8(chars, length, slot->_chars);
  }
  return String::Share(slot);
}

Bool MakeWritableString(String& target)
{
  return MakeWritable(target);
}

Result<void> AppendString(String& target, const String& piece)
{
  return Append(target, piece);
}

Result<String> CreateString(const char* utf8, Int length, const SourceLocation& location)
{
  const Int count = DecodeUtf8(utf8, length, nullptr);
  StringData* data = NewText<char32_t>(count, location);
  if (!data)
    return CreateError(HostError::OutOfMemory, location, String());
  DecodeUtf8(utf8, length, data->_chars);
  data->_length = count;
  return String::Adopt(data);
}

Result<CString> GetCString(const String& text, StringEncoding encoding)
{
  std::string bytes;
  if (encoding == StringEncoding::Utf8)
    bytes = ToUtf8(text);
  else
    for (char32_t c : text.GetView())
      bytes += c <= 0xFF ? static_cast<char>(c) : '?';
  return CreateCString(bytes.data(), static_cast<Int>(bytes.size()), YARBO_HERE);
}

String EnumToString(const EnumDescription& description, Int value)
{
  std::string text;
  const char* name = description._names;
  const UInt bits = static_cast<UInt>(value);
  UInt covered = 0;
  // The names lie back to back, each ended by a zero, so `name` must move on with `i` at every
  // step.
  for (Int i = 0; i < description._count; ++i, name += std::strlen(name) + 1)
  {
    const Int v = description._values[i];
    if (!description._isFlags)
    {
      if (v == value)
      {
        text = name;
        break;
      }
    }
    else if (v == 0 ? value == 0 : (bits & static_cast<UInt>(v)) == static_cast<UInt>(v))
    {
      // Every entry whose bits are all set is named, overlapping ones included: with entries 1, 2
      // and 3, the value 3 lists all three names.
      if (!text.empty())
        text += '|';
      text += name;
      covered |= static_cast<UInt>(v);
    }
  }
  // Values (or bits) without a name are shown as numbers.
  if (text.empty() || (description._isFlags && (bits & ~covered) != 0 && value != 0))
  {
    if (!text.empty())
      text += '|';
    // For flags only the bits no name covered are printed, in decimal: with READ = 1 and WRITE =
    // 2, the value 7 gives "READ|WRITE|4".
    text += std::to_string(description._isFlags ? static_cast<Int>(bits & ~covered) : value);
  }
  Result<String> r = CreateString(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  // Failure to allocate the result is not reported; the caller gets an empty string.
  return r.IsOk() ? r.GetValue() : String();
}

std::string ToUtf8(const String& text)
{
  std::string out;
  for (char32_t c : text.GetView())
    EncodeUtf8(c, out);
  return out;
}

} // namespace yarbo::host
