// Reference counts of host blocks and shared objects.
//
// Every block that the host allocator hands out carries a count word (an Int) directly in
// front of its payload. A reference adds 16, a release subtracts 16 (the low four bits are
// not part of the count). The release that finds the word below 32 was the last one: the
// block is destroyed and freed. A word below 24 means a single owner, who may change the
// value in place. Static records carry `kPermanentCount` and are never freed: references to
// them leave the word as it is, so permanent blocks are never written and never contended.
#pragma once

#include <atomic>

#include "yarbo/base.h"

namespace yarbo {

inline constexpr Int kCountUnit = 16;
inline constexpr Int kPermanentCount = 0x3ffffffffffffff0;
// Any word from here on is permanent; no real count gets near it.
inline constexpr Int kPermanentThreshold = kPermanentCount / 2;

inline Int& CountWordOf(const void* payload)
{
  return *reinterpret_cast<Int*>(const_cast<char*>(static_cast<const char*>(payload)) - sizeof(Int));
}

inline Int LoadCountWord(const void* payload)
{
  return std::atomic_ref<Int>(CountWordOf(payload)).load(std::memory_order_acquire);
}

inline Bool IsPermanent(const void* payload)
{
  return std::atomic_ref<Int>(CountWordOf(payload)).load(std::memory_order_relaxed) >= kPermanentThreshold;
}

inline void AddReference(const void* payload)
{
  if (payload && !IsPermanent(payload))
    std::atomic_ref<Int>(CountWordOf(payload)).fetch_add(kCountUnit, std::memory_order_relaxed);
}

inline Bool HasSingleOwner(const void* payload)
{
  return LoadCountWord(payload) < 24;
}

// Drops one reference; true when it was the last, so that the caller destroys and frees.
inline Bool DropReference(const void* payload)
{
  if (IsPermanent(payload))
    return false;
  return std::atomic_ref<Int>(CountWordOf(payload)).fetch_sub(kCountUnit, std::memory_order_acq_rel) < 32;
}

// A static object with the count word in front, for records and cached constants that
// must look like host blocks but are never freed.
template <typename T> struct alignas(16) StaticBlock
{
  Int _reserved = 0;
  Int _count = kPermanentCount;
  T _value;
};

} // namespace yarbo
