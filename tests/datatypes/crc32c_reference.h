// CRC-32C computed one bit at a time: slow and plain, the reference that the table and
// instruction implementations and the specification hash are held to.
#pragma once

#include "yarbo/base.h"

namespace yarbo::testing {

inline UInt32 BitwiseCrc32c(const void* data, Int size)
{
  const UChar* bytes = static_cast<const UChar*>(data);
  UInt32 crc = 0xffffffffu;
  for (Int i = 0; i < size; ++i)
  {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1) ? 0x82F63B78u : 0);
  }
  return ~crc;
}

} // namespace yarbo::testing
