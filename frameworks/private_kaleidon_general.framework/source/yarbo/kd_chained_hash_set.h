// `ChainedHashSet<Key>`: the host's chained hash set in the form the noise generator's callers
// hold it: a power-of-two bucket table, the list of buckets in the order in which each received
// its first node, and counts. The caller creates, clears (`Reset`) and destroys a set; the noise
// generator inserts into it and iterates it. Iteration follows the used-bucket list and, inside
// a bucket, runs newest first:
//
//   for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
//     Use(node->_key);
//
// A key is trivially copyable and gives `UInt GetHash() const` and `==`. A key that holds
// references also gives `AddReferences() const` and `ReleaseReferences() const`: a node takes
// its own references when it copies the key and drops them when it is freed.
#pragma once

#include <concepts>
#include <new>
#include <type_traits>
#include <utility>

#include "yarbo/base.h"
#include "yarbo/result.h"
#include "yarbo/system_interface.h"

namespace yarbo {

// Where the set's blocks and its out-of-memory errors are located: the host's hash-map header.
inline constexpr SourceLocation kHashMapLocation = {"frameworks/core.framework/source/yarbo/hashmap.h", 412, 0};

template <typename Key>
concept ChainedHashSetKey = std::is_trivially_copyable_v<Key> && requires(const Key& a, const Key& b)
{
  {
    a.GetHash()
    } -> std::same_as<UInt>;
  {
    a == b
    } -> std::convertible_to<Bool>;
};

template <ChainedHashSetKey Key> class ChainedHashSet
{
public:
  struct Node
  {
    Node* _next; // the next node of the same bucket's chain
    UInt _hash;
    Key _key;
  };

  struct Bucket
  {
    Node* _first;
    Int _usedPosition; // this bucket's place in the used-bucket list
  };

  static constexpr Int kFirstBucketCount = 32;

  ChainedHashSet() = default;
  ChainedHashSet(const ChainedHashSet&) = delete;
  ChainedHashSet& operator=(const ChainedHashSet&) = delete;
  ~ChainedHashSet() { Reset(); }

  // The node holding `key`, created (true) or found (false). Out of memory for the first table
  // or a node: an out-of-memory error and the set unchanged. The table doubles once the count
  // exceeds five-eighths of the buckets; a growth that cannot be allocated keeps the old table.
  Result<std::pair<Node*, Bool>> Insert(const Key& key);

  // Frees every node, the table and the list; the set is empty again, as a new one.
  void Reset();

  const Node* GetFirst() const { return _usedCount > 0 ? _usedBuckets[0]->_first : nullptr; }
  const Node* GetNext(const Node* node) const
  {
    if (node->_next)
      return node->_next;
    const Int position = _buckets[node->_hash & static_cast<UInt>(_mask)]._usedPosition + 1;
    return position < _usedCount ? _usedBuckets[position]->_first : nullptr;
  }

  Int GetCount() const { return _count; }
  Int GetBucketCount() const { return _mask + 1; }
  Int GetGrowthThreshold() const { return _threshold; }

private:
  static constexpr Bool kKeyHoldsReferences = requires(const Key& k)
  {
    k.AddReferences();
    k.ReleaseReferences();
  };

  template <typename T> static T* AllocArray(Int count)
  {
    return static_cast<T*>(SystemInterface::Alloc(count * static_cast<Int>(sizeof(T)), kHashMapLocation));
  }
  static void FreeBlock(void* block)
  {
    if (block)
      SystemInterface::Free(block);
  }

  static void AppendUsed(Bucket& bucket, Bucket** usedBuckets, Int& usedCount)
  {
    bucket._usedPosition = usedCount;
    usedBuckets[usedCount++] = &bucket;
  }

  Bool AllocateFirstTable();
  void Grow();

  UInt _leadingWord = 0; // belongs to the set's owner
  Bucket* _buckets = nullptr;
  Int _mask = -1;
  Bucket** _usedBuckets = nullptr;
  Int _usedCount = 0;
  Int _count = 0;
  Int _threshold = 0;
};

template <ChainedHashSetKey Key> Bool ChainedHashSet<Key>::AllocateFirstTable()
{
  auto* buckets = AllocArray<Bucket>(kFirstBucketCount);
  auto* used = buckets ? AllocArray<Bucket*>(kFirstBucketCount) : nullptr;
  if (!used)
  {
    FreeBlock(buckets);
    return false;
  }
  _buckets = buckets;
  _usedBuckets = used;
  _mask = kFirstBucketCount - 1;
  _usedCount = 0;
  _threshold = kFirstBucketCount * 5 / 8;
  return true;
}

template <ChainedHashSetKey Key>
Result<std::pair<typename ChainedHashSet<Key>::Node*, Bool>> ChainedHashSet<Key>::Insert(const Key& key)
{
  if (!_buckets && !AllocateFirstTable())
    return MakeError(HostError::OutOfMemory, kHashMapLocation);
  const UInt hash = key.GetHash();
  Bucket& bucket = _buckets[hash & static_cast<UInt>(_mask)];
  for (Node* node = bucket._first; node; node = node->_next)
    if (node->_hash == hash && node->_key == key)
      return std::pair<Node*, Bool>(node, false);

  auto* node = static_cast<Node*>(SystemInterface::Alloc(sizeof(Node), kHashMapLocation));
  if (!node)
    return MakeError(HostError::OutOfMemory, kHashMapLocation);
  new (node) Node{bucket._first, hash, key};
  if constexpr (kKeyHoldsReferences)
    key.AddReferences();
  if (!bucket._first)
    AppendUsed(bucket, _usedBuckets, _usedCount);
  bucket._first = node;
  if (++_count > _threshold)
    Grow();
  return std::pair<Node*, Bool>(node, true);
}

template <ChainedHashSetKey Key> void ChainedHashSet<Key>::Grow()
{
  const Int oldBucketCount = _mask + 1;
  const Int bucketCount = oldBucketCount * 2;
  auto* buckets = AllocArray<Bucket>(bucketCount);
  auto* used = buckets ? AllocArray<Bucket*>(bucketCount) : nullptr;
  if (!used)
  {
    FreeBlock(buckets);
    return;
  }
  FreeBlock(_usedBuckets);
  _usedCount = 0;
  const UInt mask = static_cast<UInt>(bucketCount - 1);
  // Old buckets by index, each chain front to back, every node to the front of its new chain.
  for (Int i = 0; i < oldBucketCount; ++i)
  {
    for (Node* node = _buckets[i]._first; node;)
    {
      Node* next = node->_next;
      Bucket& target = buckets[node->_hash & mask];
      if (!target._first)
        AppendUsed(target, used, _usedCount);
      node->_next = target._first;
      target._first = node;
      node = next;
    }
  }
  FreeBlock(_buckets);
  _buckets = buckets;
  _usedBuckets = used;
  _mask = bucketCount - 1;
  _threshold = bucketCount * 10 / 16;
}

template <ChainedHashSetKey Key> void ChainedHashSet<Key>::Reset()
{
  // Every non-empty bucket is on the used list.
  for (Int i = 0; i < _usedCount; ++i)
  {
    for (Node* node = _usedBuckets[i]->_first; node;)
    {
      Node* next = node->_next;
      if constexpr (kKeyHoldsReferences)
        node->_key.ReleaseReferences();
      SystemInterface::Free(node);
      node = next;
    }
  }
  FreeBlock(_buckets);
  FreeBlock(_usedBuckets);
  _buckets = nullptr;
  _usedBuckets = nullptr;
  _mask = -1;
  _usedCount = 0;
  _count = 0;
  _threshold = 0;
}

} // namespace yarbo
