// A noise texture in test memory: rows * rowPitch bytes plus a guard, all set to a sentinel so
// that tests see which channels a fill wrote and that it wrote nothing past the rows.
#pragma once

#include <cstring>
#include <vector>

#include "yarbo/base.h"

namespace yarbo::testing {

inline constexpr UInt32 kSentinel = 0xa5a5a5a5u;

class TextureBuffer
{
public:
  static constexpr Int kGuardBytes = 4096;

  TextureBuffer(Int rows, Int rowPitch)
    : _rowPitch(rowPitch), _words(static_cast<size_t>((rows * rowPitch + kGuardBytes) / 4), kSentinel),
      _size(rows * rowPitch)
  {}

  void* GetData() { return _words.data(); }
  Int GetRowPitch() const { return _rowPitch; }

  UInt32 U(Int row, Int texel, Int channel) const
  {
    UInt32 v;
    std::memcpy(&v, Bytes() + row * _rowPitch + texel * 16 + channel * 4, sizeof(v));
    return v;
  }
  Float32 F(Int row, Int texel, Int channel) const
  {
    Float32 v;
    std::memcpy(&v, Bytes() + row * _rowPitch + texel * 16 + channel * 4, sizeof(v));
    return v;
  }
  Bool Untouched(Int row, Int texel, Int channel) const { return U(row, texel, channel) == kSentinel; }

  // True when no byte of the texture (or its guard) was written.
  Bool AllUntouched() const
  {
    for (UInt32 w : _words)
      if (w != kSentinel)
        return false;
    return true;
  }
  Bool GuardIntact() const
  {
    for (size_t i = static_cast<size_t>(_size / 4); i < _words.size(); ++i)
      if (_words[i] != kSentinel)
        return false;
    return true;
  }
  void Clear() { _words.assign(_words.size(), kSentinel); }
  const std::vector<UInt32>& Words() const { return _words; }

private:
  const char* Bytes() const { return reinterpret_cast<const char*>(_words.data()); }

  Int _rowPitch;
  std::vector<UInt32> _words;
  Int _size;
};

} // namespace yarbo::testing
