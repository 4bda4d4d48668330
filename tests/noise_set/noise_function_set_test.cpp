/*
 * Checks NoiseFunctionSet on its own: hashing and equality of its keys, growth, iteration order,
 * shared ownership of identifier text, and behaviour when allocations fail. OrderModel repeats the
 * set's ordering rules with plain vectors, and tests feed the same keys from a KeyPool to both and
 * compare the results. Keys from a pool refer to text the pool owns, so the pool is declared
 * before the sets that use it. Tests about a single rule pick their keys by hash so that
 * collisions do or do not occur. A last test runs the same container with two other key types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/memory/allocator.h"
#include "noise_test_support.h"
#include "tests/harness/allocation_sweep.h"

namespace yarbo {
namespace {

using testing::Contents;
using testing::KeyText;
using testing::OwnedId;

struct HashCase
{
  const char* id;
  UInt32 flags;
  UInt hash;
};

// Worked out independently from the packed words: m(flags) + w * 0xBF58476D1CE4E5B9 + 1.
constexpr HashCase kHashCases[] = {
  {"net.yarbo.kaleidon.noise.snoise3d", 0x0, 0xff4c532c45482d62ull},
  {"net.yarbo.kaleidon.noise.snoise4d", 0x1, 0x2afcf962c4fffecaull},
  {"net.yarbo.kaleidon.noise.turbulence4d", 0x3, 0x7c0b0fd66d3072f8ull},
  {"x", 0x100000, 0xffbd0b258b5ccfccull},
  {"", 0xffffffff, 0x00000000f1f0ef20ull},
  {"net.yarbo.render.rendernoiseclass.zada", 0x80001234, 0x6df8b20f6d79f281ull},
};

// An identifier that owns its characters and one that only refers to them must hash alike and
// compare equal, or the set would store the same name twice.
TEST(NoiseFunctionKeyTest, HashesAsStatedAndIgnoresOwnership)
{
  for (const HashCase& c : kHashCases)
  {
    SCOPED_TRACE(c.id);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((NoiseFunctionKey{MakeId(c.id), c.flags}.GetHash()), c.hash);
    const OwnedId owned(c.id);
    EXPECT_EQ((NoiseFunctionKey{owned.Get(), c.flags}.GetHash()), c.hash);
    EXPECT_EQ((NoiseFunctionKey{owned.Get(), c.flags}), (NoiseFunctionKey{MakeId(c.id), c.flags}));
  }
}

// A stand-in for the set's order, built from the stated algorithm with vectors: chains hold
// keys newest first, the used list the buckets in order of first use; a growth walks the old
// buckets by index and each chain front to back, putting every key at the front of its new chain.
class OrderModel
{
public:
  // A repeated key returns before anything changes. A new key is placed first and the growth
  // follows, so the key that crosses the threshold sits in the old chains and is moved with the
  // others.
  void Insert(const NoiseFunctionKey& key)
  {
    if (std::find(_keys.begin(), _keys.end(), key) != _keys.end())
      return;
    _keys.push_back(key);
    Place(key, _chains, _used);
    if (static_cast<Int>(_keys.size()) > _threshold)
    {
      std::vector<std::vector<NoiseFunctionKey>> chains(_chains.size() * 2);
      std::vector<size_t> used;
      // Walking front to back while inserting at the front reverses keys that stay together: a
      // chain c, b, a landing in one new bucket becomes a, b, c. The used list is built anew from
      // the order of the old bucket indexes, not from the old used list.
      for (const auto& chain : _chains)
        for (const NoiseFunctionKey& k : chain)
          Place(k, chains, used);
      _chains = std::move(chains);
      _used = std::move(used);
      // Gives 40 for 64 buckets and 80 for 128, so growth comes with keys 21, 41 and 81.
      _threshold = static_cast<Int>(_chains.size()) * 10 / 16;
    }
  }

  std::vector<KeyText> Order() const
  {
    std::vector<KeyText> order;
    for (size_t b : _used)
      for (const NoiseFunctionKey& k : _chains[b])
        order.emplace_back(std::string(k._noiseId.GetView()), k._noiseFlags);
    return order;
  }
  Int GetBucketCount() const { return static_cast<Int>(_chains.size()); }

private:
  static void Place(const NoiseFunctionKey& key, std::vector<std::vector<NoiseFunctionKey>>& chains,
                    std::vector<size_t>& used)
  {
    // The mask works as a remainder because the bucket count is a power of two. A hash ending in
    // 0x62 goes to bucket 2 of 32 and to bucket 34 of 64.
    const size_t b = key.GetHash() & (chains.size() - 1);
    // Must be tested before the key goes in, since afterwards the chain is never empty and the
    // bucket would not be recorded.
    if (chains[b].empty())
      used.push_back(b);
    chains[b].insert(chains[b].begin(), key);
  }

  // A flat list used to spot duplicates and to count keys; growth leaves it alone.
  std::vector<NoiseFunctionKey> _keys;
  // The model has its 32 buckets from the start, while the set reports 0 until its first
  // insertion, so the two counts can be compared only after a key went in.
  std::vector<std::vector<NoiseFunctionKey>> _chains = std::vector<std::vector<NoiseFunctionKey>>(32);
  std::vector<size_t> _used;
  Int _threshold = 20;
};

// Distinct keys over a pool of texts that outlives the sets.
class KeyPool
{
public:
  // Three keys in a row share a name and differ in flags: index 7 gives key2 with flags 1. The
  // texts are completed before the first key is made, because a growing vector moves its strings
  // and would leave earlier keys pointing at old characters.
  explicit KeyPool(int count)
  {
    for (int i = 0; i < count; ++i)
      _texts.push_back("net.yarbo.test.key" + std::to_string(i / 3));
    for (int i = 0; i < count; ++i)
      _keys.push_back(NoiseFunctionKey{MakeId(_texts[i]), static_cast<UInt32>(i % 3)});
  }
  const std::vector<NoiseFunctionKey>& Keys() const { return _keys; }

private:
  std::vector<std::string> _texts;
  std::vector<NoiseFunctionKey> _keys;
};

// Copies the text, in the same form that Contents returns, so expected and actual lists compare
// directly.
KeyText TextOf(const NoiseFunctionKey& key)
{
  return {std::string(key._noiseId.GetView()), key._noiseFlags};
}

TEST(NoiseFunctionSetTest, StartsEmptyWithoutATable)
{
  const NoiseFunctionSet set;
  EXPECT_EQ(set.GetFirst(), nullptr);
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_EQ(set.GetBucketCount(), 0);
  EXPECT_EQ(set.GetGrowthThreshold(), 0);
}

// With 90 keys the test also passes the third growth, at key 81. The threshold is 5/8 of the
// buckets: 20, 40, 80 and 160.
TEST(NoiseFunctionSetTest, GrowsAtThe21stAnd41stKey)
{
  const KeyPool pool(90);
  NoiseFunctionSet set;
  for (size_t i = 0; i < pool.Keys().size(); ++i)
  {
    SCOPED_TRACE(::testing::Message() << "key " << i + 1);
    Result<std::pair<NoiseFunctionSet::Node*, Bool>> r = set.Insert(pool.Keys()[i]);
    ASSERT_TRUE(r.IsOk());
    EXPECT_TRUE(r.GetValue().second);
    const Int count = static_cast<Int>(i) + 1;
    EXPECT_EQ(set.GetCount(), count);
    const Int buckets = count <= 20 ? 32 : count <= 40 ? 64 : count <= 80 ? 128 : 256;
    EXPECT_EQ(set.GetBucketCount(), buckets);
    EXPECT_EQ(set.GetGrowthThreshold(), buckets * 5 / 8);
  }
}

// Step i inserts key i and then key i / 3, for instance 9 and then 3, which is already present.
// The 100 keys take both containers through the growths at 21, 41 and 81, and the order is
// compared after each step, so a failure names the first key that broke it.
TEST(NoiseFunctionSetTest, IteratesInTheModelsOrderBeforeAndAfterGrowth)
{
  const KeyPool pool(100);
  NoiseFunctionSet set;
  OrderModel model;
  for (size_t i = 0; i < pool.Keys().size(); ++i)
  {
    SCOPED_TRACE(::testing::Message() << "after key " << i + 1);
    // Every third step repeats an earlier key, which changes nothing.
    for (const NoiseFunctionKey& key : {pool.Keys()[i], pool.Keys()[i / 3]})
    {
      ASSERT_TRUE(set.Insert(key).IsOk());
      model.Insert(key);
    }
    ASSERT_EQ(set.GetBucketCount(), model.GetBucketCount());
    ASSERT_EQ(Contents(set), model.Order());
  }
}

// Two keys of `pool` whose hashes fall into one bucket of 32, and one that falls elsewhere.
struct Collision
{
  NoiseFunctionKey first, second, other;
};

// The mask 31 fits the first table only, so the result holds while a set has at most 20 keys.
// Among more than 32 keys two must share a bucket, which is why the caller's pool of 40 is enough
// for a pair.
Collision FindCollision(const std::vector<NoiseFunctionKey>& keys)
{
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j)
      if ((keys[i].GetHash() & 31) == (keys[j].GetHash() & 31))
        for (const NoiseFunctionKey& k : keys)
          if ((k.GetHash() & 31) != (keys[i].GetHash() & 31))
            return {keys[i], keys[j], k};
  ADD_FAILURE() << "no collision in the pool";
  return {};
}

// The second key is inserted last but comes out first: its bucket was opened by the first key, and
// it goes to the front of that chain. The other key's bucket was opened later, so it comes last.
TEST(NoiseFunctionSetTest, VisitsBucketsInOrderOfFirstUseAndEachBucketNewestFirst)
{
  const KeyPool pool(40);
  const Collision c = FindCollision(pool.Keys());
  NoiseFunctionSet set;
  for (const NoiseFunctionKey& key : {c.first, c.other, c.second})
    ASSERT_TRUE(set.Insert(key).IsOk());
  EXPECT_EQ(Contents(set), (std::vector<KeyText>{TextOf(c.second), TextOf(c.first), TextOf(c.other)}));
}

TEST(NoiseFunctionSetTest, KeysInBucketsOfTheirOwnComeInInsertionOrder)
{
  const KeyPool pool(60);
  NoiseFunctionSet set;
  std::vector<KeyText> inserted;
  UInt usedBuckets = 0;
  for (const NoiseFunctionKey& key : pool.Keys())
  {
    const UInt bit = 1ull << (key.GetHash() & 31);
    // Skips keys whose bucket is taken, and stops at 20 because the next key would grow the table
    // and rebuild the order.
    if ((usedBuckets & bit) || inserted.size() == 20)
      continue;
    usedBuckets |= bit;
    ASSERT_TRUE(set.Insert(key).IsOk());
    inserted.push_back(TextOf(key));
  }
  // Makes sure that enough keys passed the filter for the comparison to mean something.
  ASSERT_GE(inserted.size(), 12u);
  EXPECT_EQ(Contents(set), inserted);
}

// Insert also serves as the lookup: for a key already present it returns false and the node made
// the first time. The same identifier with flags 0 and 2 counts as two keys.
TEST(NoiseFunctionSetTest, FindsPresentKeysAndTellsFlagsApart)
{
  NoiseFunctionSet set;
  const NoiseFunctionKey plain{MakeId("net.yarbo.kaleidon.noise.snoise4d"), 0};
  const NoiseFunctionKey repeat{MakeId("net.yarbo.kaleidon.noise.snoise4d"), 2};
  const NoiseFunctionKey other{MakeId("net.yarbo.kaleidon.noise.snoise"), 0};
  auto first = set.Insert(plain);
  ASSERT_TRUE(first.IsOk());
  auto again = set.Insert(plain);
  ASSERT_TRUE(again.IsOk());
  EXPECT_FALSE(again.GetValue().second);
  EXPECT_EQ(again.GetValue().first, first.GetValue().first);
  EXPECT_TRUE(set.Insert(repeat).GetValue().second);
  EXPECT_TRUE(set.Insert(other).GetValue().second);
  EXPECT_EQ(set.GetCount(), 3);
}

// The key inserted first stays. If it shares owned characters, the count is 2 until Reset gives
// the reference back; if it came from plain text, a later owned duplicate is only compared and
// takes no reference.
TEST(NoiseFunctionSetTest, OwnedAndUnownedIdentifiersGiveOneKeyThatSharesTheCharacters)
{
  const char* text = "net.yarbo.render.rendernoiseclass.ober";
  {
    const OwnedId owned(text);
    NoiseFunctionSet set;
    ASSERT_TRUE(set.Insert(NoiseFunctionKey{owned.Get(), 1}).GetValue().second);
    EXPECT_EQ(owned.GetReferenceCount(), 2);
    EXPECT_FALSE(set.Insert(NoiseFunctionKey{MakeId(text), 1}).GetValue().second);
    EXPECT_EQ(set.GetCount(), 1);
    set.Reset();
    EXPECT_EQ(owned.GetReferenceCount(), 1);
  }
  {
    const OwnedId owned(text);
    NoiseFunctionSet set;
    ASSERT_TRUE(set.Insert(NoiseFunctionKey{MakeId(text), 1}).GetValue().second);
    EXPECT_FALSE(set.Insert(NoiseFunctionKey{owned.Get(), 1}).GetValue().second);
    EXPECT_EQ(owned.GetReferenceCount(), 1);
  }
}

// Once the inner scope ends, the set's key is what keeps the characters alive. The block count is
// taken before the owned identifier is made, so equality after Reset shows that characters, node
// and table are all freed.
TEST(NoiseFunctionSetTest, KeepsOwnedCharactersAliveAfterTheCallersIdIsGone)
{
  const Int before = host::GetLiveBlockCount();
  NoiseFunctionSet set;
  {
    const OwnedId owned("net.yarbo.render.rendernoiseclass.sema");
    ASSERT_TRUE(set.Insert(NoiseFunctionKey{owned.Get(), 0}).IsOk());
  }
  EXPECT_EQ(Contents(set), (std::vector<KeyText>{{"net.yarbo.render.rendernoiseclass.sema", 0}}));
  set.Reset();
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

// The 30 keys have grown the table to 64 buckets. Reset must drop that table and its threshold
// too, since the refill is compared with a new model that starts at 32 and grows again at key 21.
TEST(NoiseFunctionSetTest, ResetEmptiesTheSetForReuse)
{
  const KeyPool pool(30);
  NoiseFunctionSet set;
  for (const NoiseFunctionKey& key : pool.Keys())
    ASSERT_TRUE(set.Insert(key).IsOk());
  set.Reset();
  EXPECT_EQ(set.GetFirst(), nullptr);
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_EQ(set.GetBucketCount(), 0);
  OrderModel model;
  for (const NoiseFunctionKey& key : pool.Keys())
  {
    ASSERT_TRUE(set.Insert(key).IsOk());
    model.Insert(key);
  }
  EXPECT_EQ(Contents(set), model.Order());
}

// Insertion across both growths with every allocation failing in turn: a failed node or first
// table is out of memory with all earlier keys kept; a failed growth goes unreported, keeps the
// old table and is tried again by the next insertion.
TEST(NoiseFunctionSetTest, AllocationFailuresKeepEveryKeyInsertedBefore)
{
  const KeyPool pool(45);
  int refused = 0;
  int growthsKept = 0;
  testing::SweepAllocations(
    [&] {
      NoiseFunctionSet set;
      std::vector<KeyText> inserted;
      Bool growthFailed = false;
      for (const NoiseFunctionKey& key : pool.Keys())
      {
        // Is 0 for the first key, where the failure may have hit the table itself, so the bucket
        // count is checked only for later keys.
        const Int bucketsBefore = set.GetBucketCount();
        Result<std::pair<NoiseFunctionSet::Node*, Bool>> r = set.Insert(key);
        if (!r.IsOk())
        {
          ++refused;
          EXPECT_TRUE(r.GetError().Is(MakeId("net.yarbo.error.outofmemory")));
          EXPECT_STREQ(r.GetError().GetData()->_location._file, kHashMapLocation._file);
          // The first table stays when only the first node failed.
          if (bucketsBefore > 0)
          {
            EXPECT_EQ(set.GetBucketCount(), bucketsBefore);
          }
          break;
        }
        inserted.push_back(TextOf(key));
        // A failed growth shows only right after key 21 or 41, as an old bucket count; one key
        // later the retry has already hidden it.
        growthFailed |=
          (set.GetCount() == 21 && set.GetBucketCount() == 32) || (set.GetCount() == 41 && set.GetBucketCount() == 64);
      }
      growthsKept += growthFailed ? 1 : 0;
      std::vector<KeyText> contents = Contents(set);
      EXPECT_EQ(set.GetCount(), static_cast<Int>(inserted.size()));
      std::sort(contents.begin(), contents.end());
      std::sort(inserted.begin(), inserted.end());
      EXPECT_EQ(contents, inserted);
      // Looks up each key again after the failure: a false result shows that its chain is still
      // intact and can be searched.
      for (const KeyText& k : inserted)
        EXPECT_FALSE(set.Insert(NoiseFunctionKey{MakeId(k.first), k.second}).GetValue().second);
      // A growth that failed was made up for by the next insertion.
      if (set.GetCount() == 45)
      {
        EXPECT_EQ(set.GetBucketCount(), 128);
      }
    },
    [](bool) {});
  // A run without failures allocates 51 blocks: 2 for the first table, 45 nodes and 2 for each of
  // the two growths. Failing each in turn gives 47 refusals and 4 growths put off.
  EXPECT_EQ(refused, 2 + 45); // the first table's two blocks and every node
  EXPECT_EQ(growthsKept, 4);  // both blocks of both growths
}

// The two other sets of the noise generator are the same container over their own keys.
TEST(NoiseLayerAndFbmTableSetTest, InsertFindAndIterate)
{
  // Entries that differ in just one of their two values are separate keys.
  NoiseLayerSet layers;
  EXPECT_TRUE(layers.Insert(NoiseLayerEntry{7, 8}).GetValue().second);
  EXPECT_TRUE(layers.Insert(NoiseLayerEntry{7, 6}).GetValue().second);
  EXPECT_TRUE(layers.Insert(NoiseLayerEntry{8, 8}).GetValue().second);
  EXPECT_FALSE(layers.Insert(NoiseLayerEntry{7, 8}).GetValue().second);
  Int count = 0;
  for (const auto* node = layers.GetFirst(); node; node = layers.GetNext(node))
    ++count;
  EXPECT_EQ(count, 3);

  FbmTableSet tables;
  EXPECT_TRUE(tables.Insert(FbmTableEntry{2.0f, 0.5f, 6}).GetValue().second);
  EXPECT_TRUE(tables.Insert(FbmTableEntry{2.0f, 0.5f, 7}).GetValue().second);
  // Negative and positive zero must be two keys although they are equal under ==. A comparison by
  // value would reject the next insertion and leave 3 keys instead of 4.
  EXPECT_TRUE(tables.Insert(FbmTableEntry{2.0f, -0.0f, 6}).GetValue().second);
  EXPECT_TRUE(tables.Insert(FbmTableEntry{2.0f, 0.0f, 6}).GetValue().second);
  EXPECT_FALSE(tables.Insert(FbmTableEntry{2.0f, 0.5f, 6}).GetValue().second);
  EXPECT_EQ(tables.GetCount(), 4);
}

} // namespace
} // namespace yarbo
