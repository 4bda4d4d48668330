// `CString` (8-bit) and `String` (Unicode code points): reference-counted host text.
//
// A text value is a strong reference to a host block holding `TextData`; null is the empty
// text. Reading is inline; every change goes through the host (`CStringInterface`,
// `StringInterface`), which first makes the target writable: one owner changes in place, a
// null target becomes a new empty text, a shared one is copied; when no copy can be had the
// target is reset to null (empty) and the change is lost.
//
//   CString out;
//   AppendPiece(out, "float ");     // cached constant piece, lost (not reported) on failure
#pragma once

#include <string_view>
#include <utility>

#include "yarbo/base.h"
#include "yarbo/refcount.h"

namespace yarbo {

template <typename Char> struct TextData
{
  Int _length;   // characters, without the terminating zero
  Int _capacity; // characters that fit, without the terminating zero
  Char _chars[1];
};

using CStringData = TextData<char>;
using StringData = TextData<char32_t>;

// Frees a block through the host when `payload` held its last reference.
void ReleaseBlock(const void* payload);

template <typename Char> class TextRef
{
public:
  TextRef() = default;
  // Adopts one reference (the caller's) to `data`.
  static TextRef Adopt(TextData<Char>* data)
  {
    TextRef t;
    t._data = data;
    return t;
  }
  // Takes a further reference to `data`.
  static TextRef Share(TextData<Char>* data)
  {
    AddReference(data);
    return Adopt(data);
  }

  TextRef(const TextRef& other) : _data(other._data) { AddReference(_data); }
  TextRef(TextRef&& other) noexcept : _data(std::exchange(other._data, nullptr)) {}
  // Holding the same text already changes nothing; else the new reference is taken before
  // the old one is released.
  TextRef& operator=(const TextRef& other)
  {
    if (_data == other._data)
      return *this;
    TextRef copy(other);
    std::swap(_data, copy._data);
    return *this;
  }
  TextRef& operator=(TextRef&& other) noexcept
  {
    TextRef moved(std::move(other));
    std::swap(_data, moved._data);
    return *this;
  }
  ~TextRef() { Reset(); }

  void Reset()
  {
    // Cached constants are permanent: dropping them needs no call.
    if (_data && !IsPermanent(_data))
      ReleaseBlock(_data);
    _data = nullptr;
  }
  TextData<Char>* Disown() { return std::exchange(_data, nullptr); }

  TextData<Char>* GetData() const { return _data; }
  Bool IsNull() const { return _data == nullptr; }
  Int GetLength() const { return _data ? _data->_length : 0; }
  const Char* GetChars() const
  {
    static constexpr Char kEmpty[1] = {};
    return _data ? _data->_chars : kEmpty;
  }
  std::basic_string_view<Char> GetView() const
  {
    return std::basic_string_view<Char>(GetChars(), static_cast<std::size_t>(GetLength()));
  }

private:
  TextData<Char>* _data = nullptr;
};

using CString = TextRef<char>;
using String = TextRef<char32_t>;

} // namespace yarbo
