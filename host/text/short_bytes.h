// Host-internal: comparing and copying the short pieces that text is mostly built from, with
// a few overlapping word loads instead of a library call.
#pragma once

#include <cstring>

#include "yarbo/base.h"

namespace yarbo::host {

template <typename T> inline T LoadUnaligned(const char* p)
{
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

template <typename T> inline void StoreUnaligned(char* p, T value)
{
  std::memcpy(p, &value, sizeof(T));
}

inline Bool SameBytes(const char* a, const char* b, std::size_t n)
{
  if (n >= 8 && n <= 16)
    return LoadUnaligned<UInt>(a) == LoadUnaligned<UInt>(b) &&
           LoadUnaligned<UInt>(a + n - 8) == LoadUnaligned<UInt>(b + n - 8);
  if (n >= 4 && n < 8)
    return LoadUnaligned<UInt32>(a) == LoadUnaligned<UInt32>(b) &&
           LoadUnaligned<UInt32>(a + n - 4) == LoadUnaligned<UInt32>(b + n - 4);
  if (n < 4)
  {
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i])
        return false;
    return true;
  }
  return std::memcmp(a, b, n) == 0;
}

// Copies `n` bytes between buffers that do not overlap.
inline void CopyBytes(char* to, const char* from, std::size_t n)
{
  if (n >= 8 && n <= 16)
  {
    const UInt head = LoadUnaligned<UInt>(from);
    const UInt tail = LoadUnaligned<UInt>(from + n - 8);
    StoreUnaligned(to, head);
    StoreUnaligned(to + n - 8, tail);
  }
  else if (n >= 4 && n < 8)
  {
    const UInt32 head = LoadUnaligned<UInt32>(from);
    const UInt32 tail = LoadUnaligned<UInt32>(from + n - 4);
    StoreUnaligned(to, head);
    StoreUnaligned(to + n - 4, tail);
  }
  else if (n < 4)
  {
    for (std::size_t i = 0; i < n; ++i)
      to[i] = from[i];
  }
  else
    std::memcpy(to, from, n);
}

} // namespace yarbo::host
