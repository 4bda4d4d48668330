// Sample program-factory values for the tests, written through their members as the family's
// program factory fills them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "yarbo/kd_programfactory_values.h"
#include "yarbo/text_interface.h"

namespace yarbo::testing {

using CacheEntry = ProgramFactoryParameterHandlesBinaryCacheParameterData;
using Cache = ProgramFactoryParameterHandlesBinaryCache;

inline CString MakeText(const std::string& text)
{
  Result<CString> r = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  EXPECT_TRUE(r.IsOk());
  return r.IsOk() ? r.GetValue() : CString();
}

// Null for sample 0, else a text naming the sample.
inline CString SampleText(const char* what, Int sample)
{
  return sample == 0 ? CString() : MakeText(what + std::to_string(sample));
}

// Null for sample 0, else a host object of a class that names the sample (an error object, which
// is not left as the thread's current error).
inline PixelFormat SamplePixelFormat(Int sample)
{
  constexpr HostError kClasses[] = {HostError::NullPtr, HostError::IllegalArgument, HostError::Unresolved};
  if (sample == 0)
    return PixelFormat();
  PixelFormat format(MakeError(kClasses[(sample - 1) % 3], YARBO_HERE));
  SystemInterface::SetCurrentError(Error());
  return format;
}

inline void ExpectSameText(const CString& copy, const CString& source)
{
  EXPECT_EQ(copy.IsNull(), source.IsNull());
  EXPECT_EQ(copy.GetView(), source.GetView());
}

inline void ExpectSameObjectClass(const PixelFormat& copy, const PixelFormat& source)
{
  ASSERT_EQ(copy.IsNull(), source.IsNull());
  if (!copy.IsNull())
  {
    EXPECT_EQ(copy.Get()->_class, source.Get()->_class);
  }
}

// An array in its empty state points at itself.
template <typename T> void ExpectArrayState(const GrowableArray<T>& array)
{
  EXPECT_GE(array._count, 0);
  EXPECT_LE(array._count, array._capacity > 0 ? array._capacity : 0);
  if (array._capacity == 0)
  {
    EXPECT_EQ(static_cast<const void*>(array._data), static_cast<const void*>(&array));
  }
}

// An entry's bytes or a cache's map in the empty state.
template <typename T> void ExpectEmptyArray(const GrowableArray<T>& array)
{
  EXPECT_EQ(array._count, 0);
  EXPECT_EQ(array._capacity, 0);
  ExpectArrayState(array);
}

inline std::vector<UChar> BytesOf(const CacheEntry& entry)
{
  return std::vector<UChar>(entry.data._data, entry.data._data + entry.data._count);
}

// Replaces the entry's bytes by `bytes`, in a block of exactly their size.
inline void SetBytes(CacheEntry& entry, const std::vector<UChar>& bytes)
{
  if (entry.data._capacity > 0)
    SystemInterface::Free(entry.data._data);
  entry.data.MakeEmpty();
  const Int n = static_cast<Int>(bytes.size());
  if (n == 0)
    return;
  entry.data._data = static_cast<UChar*>(SystemInterface::Alloc(n, YARBO_HERE));
  std::memcpy(entry.data._data, bytes.data(), bytes.size());
  entry.data._count = entry.data._capacity = n;
}

inline std::vector<UChar> SampleBytes(Int n, UChar first)
{
  std::vector<UChar> bytes(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i)
    bytes[i] = static_cast<UChar>(first + 3 * i);
  return bytes;
}

// Entry samples: no bytes, 3, 100 and 40 bytes.
inline void MakeEntrySample(CacheEntry& entry, Int sample)
{
  constexpr Int kByteCounts[] = {0, 3, 100, 40};
  entry.shaderIndex = 7 + sample;
  SetBytes(entry, SampleBytes(kByteCounts[sample], static_cast<UChar>(sample * 11)));
}

inline void ExpectEntryCopied(const CacheEntry& copy, const CacheEntry& source)
{
  EXPECT_EQ(copy.shaderIndex, source.shaderIndex);
  EXPECT_EQ(BytesOf(copy), BytesOf(source));
  ExpectArrayState(copy.data);
  if (&copy != &source && copy.data._count > 0)
  {
    EXPECT_NE(copy.data._data, source.data._data) << "the bytes are shared";
  }
}

// Replaces the cache's entries by `count` entries, entry k holding entry sample (first + k) % 4.
inline void SetEntries(Cache& cache, Int count, Int first)
{
  using Entries = GrowableArrayOperations<ParameterDataElementTraits>;
  Entries::Reset(&cache._map);
  ASSERT_TRUE(Entries::Resize(&cache._map, count));
  for (Int k = 0; k < count; ++k)
  {
    MakeEntrySample(cache._map._data[k], (first + k) % 4);
    cache._map._data[k].shaderIndex = 100 * first + k;
  }
}

// Cache samples: no entries, then one, two and three.
inline void MakeCacheSample(Cache& cache, Int sample)
{
  SetEntries(cache, sample, sample);
}

inline void ExpectCacheCopied(const Cache& copy, const Cache& source)
{
  ExpectArrayState(copy._map);
  ASSERT_EQ(copy._map._count, source._map._count);
  if (&copy != &source && copy._map._count > 0)
  {
    EXPECT_NE(copy._map._data, source._map._data) << "the entries are shared";
  }
  for (Int k = 0; k < copy._map._count; ++k)
    ExpectEntryCopied(copy._map._data[k], source._map._data[k]);
}

} // namespace yarbo::testing
