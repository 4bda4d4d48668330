// `BufferedByteArray`: the state of a byte array with an inline buffer of 24 bytes. The bytes
// live in the buffer until they no longer fit, then in one host block that the owner of the
// array allocates and frees; the owning value type decides when storage grows. Empty means:
// `_data` at the array's own buffer, count and capacity 0. The host serves its array view
// (`ArrayLayout::BufferedArrayOfBytes`).
#pragma once

#include "yarbo/base.h"

namespace yarbo {

struct BufferedByteArray
{
  static constexpr Int kInlineCapacity = 24;

  UChar _buffer[kInlineCapacity];
  UChar* _data;
  Int _count;
  Int _capacity; // the size the storage was last grown to; 0 while empty

  Bool IsInline() const { return _data == _buffer; }
  void MakeEmpty()
  {
    _data = _buffer;
    _count = 0;
    _capacity = 0;
  }
};

} // namespace yarbo
