/*
 * Checks which function keys a noise request puts into a NoiseFunctionSet: the requested one and
 * those of the functions its definition calls, directly or through others. A table lists the
 * expected keys for each identifier and variant, in insertion order. That order is recovered by
 * failing one allocation after another and watching which key each later run adds. The other tests
 * use plain requests to cover repeated and overlapping closures, unknown identifiers, extra flag
 * bits, shared ownership of identifiers and the growth of the table in the middle of a closure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/memory/allocator.h"
#include "noise/kd_noise_catalogue.h"
#include "noise/kd_noise_closure.h"
#include "noise_test_support.h"
#include "tests/harness/allocation_sweep.h"

namespace yarbo {
namespace {

using testing::Contents;
using testing::FullNoiseId;
using testing::KeyText;
using testing::OwnedId;

// One expected closure. For blisteredturbulence with flags 1 the keys run turbulence4d:1,
// snoise4d:0, turbulence4d:0: the first callee brings its own dependency before the second callee
// is visited, and the second one's snoise4d:0 is not repeated because the set already has it.
struct ClosureRow
{
  const char* id; // last component of the identifier
  UInt32 flags;
  const char* keys; // "name:flags" in insertion order
};

// The closure of every accepted identifier under every variant, worked out from the functions
// each definition calls.
constexpr ClosureRow kClosures[] = {
  {"snoise3d", 0, "snoise3d:0"},
  {"snoise3d", 1, "snoise3d:1"},
  {"snoise3d", 2, "snoise3d:2"},
  {"snoise3d", 3, "snoise3d:3"},
  {"snoise4d", 0, "snoise4d:0"},
  {"snoise4d", 1, "snoise4d:1"},
  {"snoise4d", 2, "snoise4d:2"},
  {"snoise4d", 3, "snoise4d:3"},
  {"snoise", 0, "snoise:0"},
  {"snoise", 1, "snoise:1"},
  {"snoise", 2, "snoise:2"},
  {"snoise", 3, "snoise:3"},
  {"turbulence3d", 0, "turbulence3d:0 snoise3d:0"},
  {"turbulence3d", 1, "turbulence3d:1 snoise3d:0"},
  {"turbulence3d", 2, "turbulence3d:2 snoise3d:2"},
  {"turbulence3d", 3, "turbulence3d:3 snoise3d:2"},
  {"turbulence4d", 0, "turbulence4d:0 snoise4d:0"},
  {"turbulence4d", 1, "turbulence4d:1 snoise4d:0"},
  {"turbulence4d", 2, "turbulence4d:2 snoise4d:2"},
  {"turbulence4d", 3, "turbulence4d:3 snoise4d:2"},
  {"fbm3d", 0, "fbm3d:0 snoise3d:0"},
  {"fbm3d", 1, "fbm3d:1 snoise3d:0"},
  {"fbm3d", 2, "fbm3d:2 snoise3d:2"},
  {"fbm3d", 3, "fbm3d:3 snoise3d:2"},
  {"fbm4d", 0, "fbm4d:0 snoise4d:0"},
  {"fbm4d", 1, "fbm4d:1 snoise4d:0"},
  {"fbm4d", 2, "fbm4d:2 snoise4d:2"},
  {"fbm4d", 3, "fbm4d:3 snoise4d:2"},
  {"ridgedmultifractal3d", 0, "ridgedmultifractal3d:0 snoise3d:0"},
  {"ridgedmultifractal3d", 1, "ridgedmultifractal3d:1 snoise3d:0"},
  {"ridgedmultifractal3d", 2, "ridgedmultifractal3d:2 snoise3d:2"},
  {"ridgedmultifractal3d", 3, "ridgedmultifractal3d:3 snoise3d:2"},
  {"ridgedmultifractal4d", 0, "ridgedmultifractal4d:0 snoise4d:0"},
  {"ridgedmultifractal4d", 1, "ridgedmultifractal4d:1 snoise4d:0"},
  {"ridgedmultifractal4d", 2, "ridgedmultifractal4d:2 snoise4d:2"},
  {"ridgedmultifractal4d", 3, "ridgedmultifractal4d:3 snoise4d:2"},
  {"gaseous", 0, "gaseous:0"},
  {"gaseous", 1, "gaseous:1"},
  {"gaseous", 2, "gaseous:2"},
  {"gaseous", 3, "gaseous:3"},
  {"electric", 0, "electric:0"},
  {"electric", 1, "electric:1"},
  {"electric", 2, "electric:2"},
  {"electric", 3, "electric:3"},
  {"box", 0, "box:0 snoise4d:0"},
  {"box", 1, "box:1 snoise4d:0"},
  {"box", 2, "box:2 snoise4d:2"},
  {"box", 3, "box:3 snoise4d:2"},
  {"blisteredturbulence", 0, "blisteredturbulence:0 turbulence4d:0 snoise4d:0"},
  {"blisteredturbulence", 1, "blisteredturbulence:1 turbulence4d:1 snoise4d:0 turbulence4d:0"},
  {"blisteredturbulence", 2, "blisteredturbulence:2 turbulence4d:2 snoise4d:2"},
  {"blisteredturbulence", 3, "blisteredturbulence:3 turbulence4d:3 snoise4d:2 turbulence4d:2"},
  {"buya", 0, "buya:0 fbm4d:0 snoise4d:0"},
  {"buya", 1, "buya:1 fbm4d:0 snoise4d:0"},
  {"buya", 2, "buya:2 fbm4d:2 snoise4d:2"},
  {"buya", 3, "buya:3 fbm4d:2 snoise4d:2"},
  {"cranal", 0, "cranal:0 snoise4d:0"},
  {"cranal", 1, "cranal:1 snoise4d:0"},
  {"cranal", 2, "cranal:2 snoise4d:2"},
  {"cranal", 3, "cranal:3 snoise4d:2"},
  {"dents", 0, "dents:0 snoise4d:0"},
  {"dents", 1, "dents:1 snoise4d:0"},
  {"dents", 2, "dents:2 snoise4d:2"},
  {"dents", 3, "dents:3 snoise4d:2"},
  {"cell", 0, "cell:0"},
  {"cell", 1, "cell:1"},
  {"cell", 2, "cell:2"},
  {"cell", 3, "cell:3"},
  {"displacedturbulence", 0, "displacedturbulence:0 snoise4d:0"},
  {"displacedturbulence", 1, "displacedturbulence:1 snoise4d:0"},
  {"displacedturbulence", 2, "displacedturbulence:2 snoise4d:2"},
  {"displacedturbulence", 3, "displacedturbulence:3 snoise4d:2"},
  {"fbm", 0, "fbm:0 snoise4d:0"},
  {"fbm", 1, "fbm:1 snoise4d:0"},
  {"fbm", 2, "fbm:2 snoise4d:2"},
  {"fbm", 3, "fbm:3 snoise4d:2"},
  {"fire", 0, "fire:0 snoise4d:0"},
  {"fire", 1, "fire:1 snoise4d:0"},
  {"fire", 2, "fire:2 snoise4d:2"},
  {"fire", 3, "fire:3 snoise4d:2"},
  {"hama", 0, "hama:0 snoise4d:0"},
  {"hama", 1, "hama:1 snoise4d:0"},
  {"hama", 2, "hama:2 snoise4d:2"},
  {"hama", 3, "hama:3 snoise4d:2"},
  {"luka", 0, "luka:0 turbulence4d:1 snoise4d:0"},
  {"luka", 1, "luka:1 turbulence4d:1 snoise4d:0"},
  {"luka", 2, "luka:2 turbulence4d:3 snoise4d:2"},
  {"luka", 3, "luka:3 turbulence4d:3 snoise4d:2"},
  {"mod", 0, "mod:0 snoise4d:0"},
  {"mod", 1, "mod:1 snoise4d:0"},
  {"mod", 2, "mod:2 snoise4d:2"},
  {"mod", 3, "mod:3 snoise4d:2"},
  {"naki", 0, "naki:0 turbulence4d:1 snoise4d:0"},
  {"naki", 1, "naki:1 turbulence4d:1 snoise4d:0"},
  {"naki", 2, "naki:2 turbulence4d:3 snoise4d:2"},
  {"naki", 3, "naki:3 turbulence4d:3 snoise4d:2"},
  {"nutous", 0, "nutous:0 turbulence4d:0 snoise4d:0"},
  {"nutous", 1, "nutous:1 turbulence4d:1 snoise4d:0 turbulence4d:0"},
  {"nutous", 2, "nutous:2 turbulence4d:2 snoise4d:2"},
  {"nutous", 3, "nutous:3 turbulence4d:3 snoise4d:2 turbulence4d:2"},
  {"ober", 0, "ober:0 turbulence4d:1 snoise4d:0 ridgedmultifractal3d:0 snoise3d:0"},
  {"ober", 1, "ober:1 turbulence4d:1 snoise4d:0 ridgedmultifractal3d:0 snoise3d:0"},
  {"ober", 2, "ober:2 turbulence4d:3 snoise4d:2 ridgedmultifractal3d:0 snoise3d:0"},
  {"ober", 3, "ober:3 turbulence4d:3 snoise4d:2 ridgedmultifractal3d:0 snoise3d:0"},
  {"pezo", 0, "pezo:0 turbulence4d:1 snoise4d:0"},
  {"pezo", 1, "pezo:1 turbulence4d:1 snoise4d:0"},
  {"pezo", 2, "pezo:2 turbulence4d:3 snoise4d:2"},
  {"pezo", 3, "pezo:3 turbulence4d:3 snoise4d:2"},
  {"poxo", 0, "poxo:0 turbulence4d:1 snoise4d:0"},
  {"poxo", 1, "poxo:1 turbulence4d:1 snoise4d:0"},
  {"poxo", 2, "poxo:2 turbulence4d:3 snoise4d:2"},
  {"poxo", 3, "poxo:3 turbulence4d:3 snoise4d:2"},
  {"sema", 0, "sema:0 turbulence4d:0 snoise4d:0"},
  {"sema", 1, "sema:1 turbulence4d:1 snoise4d:0"},
  {"sema", 2, "sema:2 turbulence4d:2 snoise4d:2"},
  {"sema", 3, "sema:3 turbulence4d:3 snoise4d:2"},
  {"stupl", 0, "stupl:0 snoise4d:0 turbulence4d:0 turbulence4d:1"},
  {"stupl", 1, "stupl:1 snoise4d:0 turbulence4d:0 turbulence4d:1"},
  {"stupl", 2, "stupl:2 snoise4d:2 turbulence4d:2 turbulence4d:3"},
  {"stupl", 3, "stupl:3 snoise4d:2 turbulence4d:2 turbulence4d:3"},
  {"vl", 0, "vl:0 snoise4d:0"},
  {"vl", 1, "vl:1 snoise4d:0"},
  {"vl", 2, "vl:2 snoise4d:2"},
  {"vl", 3, "vl:3 snoise4d:2"},
  {"wavyturbulence", 0, "wavyturbulence:0 turbulence4d:1 snoise4d:0"},
  {"wavyturbulence", 1, "wavyturbulence:1 turbulence4d:1 snoise4d:0"},
  {"wavyturbulence", 2, "wavyturbulence:2 turbulence4d:3 snoise4d:2"},
  {"wavyturbulence", 3, "wavyturbulence:3 turbulence4d:3 snoise4d:2"},
  {"zada", 0, "zada:0 snoise4d:0 ridgedmultifractal3d:0 snoise3d:0"},
  {"zada", 1, "zada:1 snoise4d:0 ridgedmultifractal3d:0 snoise3d:0"},
  {"zada", 2, "zada:2 snoise4d:2 ridgedmultifractal3d:0 snoise3d:0"},
  {"zada", 3, "zada:3 snoise4d:2 ridgedmultifractal3d:0 snoise3d:0"},
};

// Turns "fbm4d:2 snoise4d:2" into two pairs of full identifier and flags, keeping their order.
// Each item needs a colon followed by a number. Without a colon the whole item would go to
// std::stoul, which throws on a name.
std::vector<KeyText> ParseKeys(const char* text)
{
  std::vector<KeyText> keys;
  std::istringstream in(text);
  std::string item;
  while (in >> item)
  {
    const size_t colon = item.find(':');
    keys.emplace_back(FullNoiseId(item.substr(0, colon)), static_cast<UInt32>(std::stoul(item.substr(colon + 1))));
  }
  return keys;
}

// Takes its argument by value, so the caller's vector keeps its order. It is used where two sets
// of keys are compared and their order does not matter.
std::vector<KeyText> Sorted(std::vector<KeyText> keys)
{
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Tells the expected failure from other out-of-memory errors by the source file recorded in it.
// The data pointer is tested before the location is read, as an error may come without data.
bool IsResultHeaderOutOfMemory(const Error& error)
{
  return error.Is(MakeId("net.yarbo.error.outofmemory")) && error.GetData() &&
         std::string_view(error.GetData()->_location._file).ends_with("/utilities/resultbase.h");
}

// Runs the closure with allocation 1, 2, 3, ... failing. A fresh set makes its table with
// allocations 1 and 2 and node k with allocation 2 + k, so a failure at 3 + m leaves exactly the
// first m keys: the sweep recovers the insertion order, and checks that an out-of-memory error
// ends the closure with every earlier key kept.
std::vector<KeyText> SweepInsertionOrder(const Id& id, UInt32 flags)
{
  // One snapshot of the set for each run, in the order of the runs, so that neighbouring entries
  // can be compared afterwards.
  std::vector<std::vector<KeyText>> contents;
  std::vector<KeyText> order;
  testing::SweepAllocations(
    [&] {
      // The set has to be new in each run, because the numbering of the allocations starts with
      // the creation of its table.
      NoiseFunctionSet set;
      Result<void> r = ProgramFactoryAddNoiseFunction(set, id, flags);
      const bool faulted = host::GetFailedAllocationCount() > 0;
      // Requires that any failure is reported. This works for the closures in the table because
      // the largest has five keys, too few to make the set grow, and a failed growth would not be
      // reported.
      EXPECT_EQ(r.IsOk(), !faulted);
      if (!r.IsOk())
      {
        EXPECT_TRUE(IsResultHeaderOutOfMemory(r.GetError()));
        EXPECT_EQ(SystemInterface::GetCurrentError().Get(), r.GetError().Get());
      }
      // Recorded after failed runs too, since the keys that a failed closure leaves behind are
      // what reveals the order.
      contents.push_back(Contents(set));
    },
    [](bool) {});
  // Runs 1 and 2 fail the table; run 3 + m holds the first m keys; the last run all of them.
  EXPECT_GE(contents.size(), 3u);
  // The third run belongs here as well: its table is made, but the node of the first key fails, so
  // the set is still empty.
  for (size_t run = 0; run < contents.size() && run < 3; ++run)
    EXPECT_TRUE(contents[run].empty()) << "run " << run + 1;
  // For luka with flags 0 there are six runs. Index 3 holds luka:0, index 4 adds turbulence4d:1,
  // and index 5, the run without a failure, adds snoise4d:0.
  for (size_t run = 3; run < contents.size(); ++run)
  {
    std::vector<KeyText> added;
    // Sorted because the binary search below needs it.
    const auto before = Sorted(contents[run - 1]);
    for (const KeyText& key : contents[run])
      if (!std::binary_search(before.begin(), before.end(), key))
        added.push_back(key);
    EXPECT_EQ(added.size(), 1u) << "run " << run + 1;
    // Together with the single added key, this shows that no earlier key was lost: index 3 must
    // hold one key, index 4 two, and so on.
    EXPECT_EQ(contents[run].size(), run - 2) << "run " << run + 1;
    // Skips an unclear step instead of reading an element that may not exist. The order then comes
    // out too short and the caller's comparison fails as well.
    if (added.size() == 1)
      order.push_back(added[0]);
  }
  return order;
}

TEST(NoiseClosureTest, InsertsEveryIdentifiersClosureInDepthFirstOrder)
{
  for (const ClosureRow& row : kClosures)
  {
    const std::string id = FullNoiseId(row.id);
    SCOPED_TRACE(::testing::Message() << id << " flags " << row.flags);
    const std::vector<KeyText> expected = ParseKeys(row.keys);
    // Compares the vectors as they are, so a wrong position fails just like a wrong key.
    EXPECT_EQ(SweepInsertionOrder(MakeId(id), row.flags), expected);
  }
}

// Guards the table above rather than the closure code: an identifier added to the catalogue fails
// here until it has a row for each of the four variants.
TEST(NoiseClosureTest, CoversEveryAcceptedIdentifierUnderEveryVariant)
{
  for (const NoiseCatalogueRow& row : GetNoiseCatalogue())
  {
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      // The part after the last dot, which is how the table names its identifiers.
      const auto last = row._id.GetView().substr(row._id.GetView().rfind('.') + 1);
      // The comparison is between characters, not pointers, because one side is a string view.
      EXPECT_TRUE(std::any_of(std::begin(kClosures), std::end(kClosures),
                              [&](const ClosureRow& r) { return r.id == last && r.flags == flags; }))
        << row._id.GetView() << " flags " << flags;
    }
  }
}

TEST(NoiseClosureTest, RequestingAgainAddsNothing)
{
  NoiseFunctionSet set;
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.ober"), 3).IsOk());
  const std::vector<KeyText> first = Contents(set);
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.ober"), 3).IsOk());
  // This request differs from the first, but its closure, turbulence4d:3 and snoise4d:2, is
  // already part of the one for ober with flags 3.
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.kaleidon.noise.turbulence4d"), 3).IsOk());
  EXPECT_EQ(Contents(set), first);
}

TEST(NoiseClosureTest, ClosuresOfSeveralRequestsShareTheirKeys)
{
  NoiseFunctionSet set;
  // The requests bring one, four and three new keys, eight in all. The snoise4d:2 that zada needs
  // was already added for stupl.
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.kaleidon.noise.snoise"), 2).IsOk());
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.stupl"), 2).IsOk());
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.zada"), 2).IsOk());
  // snoise and snoise4d are two keys; zada brings only ridgedmultifractal3d and snoise3d.
  EXPECT_EQ(Sorted(Contents(set)), Sorted(ParseKeys("snoise:2 stupl:2 snoise4d:2 turbulence4d:2 turbulence4d:3 "
                                                    "zada:2 ridgedmultifractal3d:0 snoise3d:0")));
}

// Differs from the call builder, which refuses this same identifier. Here the key goes in with its
// flags unchanged and without dependencies.
TEST(NoiseClosureTest, InsertsUnknownIdentifiersAsTheyAre)
{
  NoiseFunctionSet set;
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.perlin"), 7).IsOk());
  EXPECT_EQ(Contents(set), (std::vector<KeyText>{{"net.yarbo.render.rendernoiseclass.perlin", 7}}));
}

// Flags of 5 are the A variant with bit 2 added. The closure is therefore the one listed for ober
// with flags 1, with 4 added to the flags of each key.
TEST(NoiseClosureTest, KeepsOtherFlagBitsInDependencies)
{
  NoiseFunctionSet set;
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.ober"), 5).IsOk());
  EXPECT_EQ(Sorted(Contents(set)),
            Sorted(ParseKeys("ober:5 turbulence4d:5 snoise4d:4 ridgedmultifractal3d:4 snoise3d:4")));
}

TEST(NoiseClosureTest, AnOwnedRequestIdentifierIsSharedByItsKey)
{
  const OwnedId owned("net.yarbo.render.rendernoiseclass.buya");
  {
    NoiseFunctionSet set;
    ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, owned.Get(), 1).IsOk());
    // One reference belongs to the test and one to the key in the set. The dependencies have other
    // identifiers and do not count here.
    EXPECT_EQ(owned.GetReferenceCount(), 2);
    // An equal identifier from another source has to find the existing key, so the set still holds
    // three keys afterwards.
    ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.buya"), 1).IsOk());
    EXPECT_EQ(Sorted(Contents(set)), Sorted(ParseKeys("buya:1 fbm4d:0 snoise4d:0")));
  }
  // The set is destroyed at the end of the block above, and its key must give the reference back.
  EXPECT_EQ(owned.GetReferenceCount(), 1);
}

// A closure that crosses the first growth, with every allocation failing in turn: a failed
// node ends it with out of memory and the earlier keys, a failed growth is not reported.
TEST(NoiseClosureTest, AFailedGrowthDuringAClosureIsNotReported)
{
  // With 19 keys in place, the closure's four become the 20th to the 23rd, so the growth that is
  // due at the 21st falls inside it.
  constexpr int kPrefill = 19;
  std::vector<std::string> texts;
  for (int i = 0; i < kPrefill; ++i)
    texts.push_back("net.yarbo.test.prefill" + std::to_string(i));
  // Has to be in insertion order, because the keys kept after a failure are compared with the
  // front part of this list.
  const std::vector<KeyText> closure = ParseKeys("stupl:2 snoise4d:2 turbulence4d:2 turbulence4d:3");
  int unreported = 0;
  // Has no upper bound of its own. It ends with the first n that lies beyond the last allocation
  // of the closure, when nothing fails any more.
  for (Int n = 1;; ++n)
  {
    SCOPED_TRACE(::testing::Message() << "allocation " << n << " fails");
    // Taken before the set exists, so that the comparison at the end of the run covers everything
    // the run allocated.
    const Int live = host::GetLiveBlockCount();
    bool faulted = false;
    {
      NoiseFunctionSet set;
      for (const std::string& text : texts)
        ASSERT_TRUE(set.Insert(NoiseFunctionKey{MakeId(text), 0}).IsOk());
      // Installed after the prefill, so n counts the allocations of the closure alone and the 19
      // insertions cannot fail.
      host::SetAllocatorFaults({n, 0, nullptr, 0});
      Result<void> r = ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.stupl"), 2);
      faulted = host::GetFailedAllocationCount() > 0;
      // Cleared right after the call, so that nothing in the checks below runs under the fault.
      host::ClearAllocatorFaults();
      std::vector<KeyText> kept;
      for (const KeyText& key : Contents(set))
        if (!key.first.starts_with("net.yarbo.test.prefill"))
          kept.push_back(key);
      // Ties the set's own count to the keys found in it, so a failed insertion must not leave the
      // count too high.
      EXPECT_EQ(set.GetCount(), kPrefill + static_cast<Int>(kept.size()));
      if (r.IsOk())
      {
        EXPECT_EQ(Sorted(kept), Sorted(closure));
        // A run that succeeds although an allocation failed can just be a failed growth, since a
        // failed node is reported as an error.
        unreported += faulted ? 1 : 0;
        // A growth that failed at the 21st key is made up for at the 22nd.
        EXPECT_EQ(set.GetBucketCount(), 64);
      }
      else
      {
        EXPECT_TRUE(IsResultHeaderOutOfMemory(r.GetError()));
        // The closure stops at the first node that fails, so the kept keys must be the first ones
        // of the list with no gap. If the third node fails, they are stupl:2 and snoise4d:2.
        EXPECT_EQ(Sorted(kept), Sorted(std::vector<KeyText>(closure.begin(), closure.begin() + kept.size())));
      }
      // The current error of the thread refers to the same error as the result, so it is dropped
      // before the live blocks are counted.
      SystemInterface::SetCurrentError(Error());
    }
    // Checked outside the inner block, when the set and the result are gone, for failed and
    // successful runs alike.
    EXPECT_EQ(host::GetLiveBlockCount(), live);
    if (!faulted)
      break;
  }
  // Two different allocations can fail without being reported, as many as the making of a table
  // takes. Another number would mean that the growth allocates differently or that a failed node
  // went unnoticed.
  EXPECT_EQ(unreported, 2);
}

} // namespace
} // namespace yarbo
