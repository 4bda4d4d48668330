// Making text writable, appending and creating: the same rules for `CString` and `String`.
#include "host/text/text.h"

#include <cstdint>

#include "host/errors/errors.h"
#include "host/text/short_bytes.h"
#include "host/text/text_block.h"
#include "host/text/utf8.h"

namespace yarbo::host {
namespace {

// Geometric growth: double the current capacity, at least `needed`, at least the minimum.
Int GrownCapacity(Int current, Int needed)
{
  Int capacity = current * 2;
  if (capacity < kMinimumTextCapacity)
    capacity = kMinimumTextCapacity;
  if (capacity < needed)
    capacity = needed;
  return capacity < kMaximumTextLength ? capacity : kMaximumTextLength;
}

template <typename Char> void CopyChars(Char* to, const Char* from, Int count)
{
  if (count > 0)
    CopyBytes(reinterpret_cast<char*>(to), reinterpret_cast<const char*>(from),
              static_cast<std::size_t>(count) * sizeof(Char));
}

// Replaces a null or shared target by a copy with room for `extra` more characters; then
// appends `piece` (which may be the target itself). When no copy can be had the target is
// reset to empty.
template <typename Char> [[gnu::noinline]] Bool CopyForWriting(TextRef<Char>& target, const Char* piece, Int add)
{
  const Int length = target.GetLength();
  TextData<Char>* copy = NewTextBlock<Char>(GrownCapacity(0, length + add), kTextLocation);
  if (!copy)
  {
    target.Reset();
    return false;
  }
  CopyChars(copy->_chars, target.GetChars(), length);
  CopyChars(copy->_chars + length, piece, add);
  copy->_length = length + add;
  target = TextRef<Char>::Adopt(copy);
  return true;
}

template <typename Char> Bool MakeWritableText(TextRef<Char>& target)
{
  if (target.GetData() && HasSingleOwner(target.GetData()))
    return true;
  return CopyForWriting<Char>(target, nullptr, 0);
}

// True when `chars` lies in the block of `data` (the piece is the target's own text).
template <typename Char> Bool IsInside(const Char* chars, const TextData<Char>* data)
{
  const auto at = reinterpret_cast<std::uintptr_t>(chars);
  const auto begin = reinterpret_cast<std::uintptr_t>(data->_chars);
  return at >= begin && at <= begin + static_cast<std::uintptr_t>(data->_capacity) * sizeof(Char);
}

// Grows a single-owner target and appends; a failed growth leaves the target as it was.
template <typename Char> [[gnu::noinline]] Bool GrowAndAppend(TextRef<Char>& target, const Char* chars, Int add)
{
  TextData<Char>* data = target.GetData();
  // A piece of the target's own text moves with the block.
  const Int selfOffset = IsInside(chars, data) ? chars - data->_chars : -1;
  const Int length = data->_length;
  const Int capacity = GrownCapacity(data->_capacity, length + add);
  auto* grown = static_cast<TextData<Char>*>(HostRealloc(data, TextBlockBytes<Char>(capacity), kTextLocation));
  if (!grown)
    return false;
  (void)target.Disown();
  target = TextRef<Char>::Adopt(grown);
  grown->_capacity = capacity;
  CopyChars(grown->_chars + length, selfOffset >= 0 ? grown->_chars + selfOffset : chars, add);
  grown->_length = length + add;
  grown->_chars[length + add] = 0;
  return true;
}

template <typename Char> Result<void> AppendChars(TextRef<Char>& target, const Char* chars, Int add)
{
  TextData<Char>* data = target.GetData();
  if (data && HasSingleOwner(data))
  {
    const Int length = data->_length;
    if (add <= data->_capacity - length)
    {
      CopyChars(data->_chars + length, chars, add);
      data->_length = length + add;
      data->_chars[length + add] = 0;
      return Ok();
    }
    if (add <= kMaximumTextLength - length && GrowAndAppend(target, chars, add))
      return Ok();
  }
  else if (add <= kMaximumTextLength - target.GetLength() && CopyForWriting(target, chars, add))
    return Ok();
  return CreateError(HostError::OutOfMemory, kTextLocation, String());
}

} // namespace

Bool MakeWritableCString(CString& target)
{
  return MakeWritableText(target);
}

Result<void> AppendCString(CString& target, const CString& piece)
{
  return AppendChars(target, piece.GetChars(), piece.GetLength());
}

Result<void> AppendConstCString(CString& target, const char* chars, Int length)
{
  if (length < 0)
    return CreateError(HostError::IllegalArgument, kTextLocation, String());
  if (!chars && length > 0)
    return CreateError(HostError::NullPtr, kTextLocation, String());
  return AppendChars(target, chars, length);
}

Result<CString> CreateCString(const char* chars, Int length, const SourceLocation& location)
{
  if (length < 0)
    return CreateError(HostError::IllegalArgument, location, String());
  if (!chars && length > 0)
    return CreateError(HostError::NullPtr, location, String());
  CStringData* data = NewTextBlock<char>(length, location);
  if (!data)
    return CreateError(HostError::OutOfMemory, location, String());
  CopyChars(data->_chars, chars, length);
  data->_length = length;
  return CString::Adopt(data);
}

Bool MakeWritableString(String& target)
{
  return MakeWritableText(target);
}

Result<void> AppendString(String& target, const String& piece)
{
  return AppendChars(target, piece.GetChars(), piece.GetLength());
}

Result<String> CreateString(const char* utf8, Int length, const SourceLocation& location)
{
  if (length < 0)
    return CreateError(HostError::IllegalArgument, location, String());
  if (!utf8 && length > 0)
    return CreateError(HostError::NullPtr, location, String());
  const Int count = DecodeUtf8(utf8, length, nullptr);
  StringData* data = NewTextBlock<char32_t>(count, location);
  if (!data)
    return CreateError(HostError::OutOfMemory, location, String());
  DecodeUtf8(utf8, length, data->_chars);
  data->_length = count;
  return String::Adopt(data);
}

} // namespace yarbo::host
