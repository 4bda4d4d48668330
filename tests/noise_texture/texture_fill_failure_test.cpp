// Refused arguments, errors of the host's noise tables and failed allocations of the fill.
#include <gtest/gtest.h>

#include <limits>

#include "host/math/noise_tables.h"
#include "host/memory/allocator.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/noise_texture/fill_call.h"
#include "tests/noise_texture/layer_reference.h"

namespace yarbo::testing {
namespace {

constexpr Int kMaxInt = std::numeric_limits<Int>::max();

// A call that must be refused, with the exact message. With `nullTexels` the tests pass a null
// pointer in place of the buffer, and the rest of the call is valid.
struct Refusal
{
  const char* name;
  FillCall call;
  const char* message;
  Bool nullTexels = false;
};

// The limits follow from 16 bytes a texel and whole tiles. Width 300 with power 8 takes two tiles,
// 512 texels or 8192 bytes, so a pitch of 4800 is too small although it holds the width. The
// largest slot gives row kMaxInt >> 2 = 2305843009213693951. At a pitch of 3 * 2^59 the first
// layer's row 3 starts at 9 * 2^59, below 2^63 = 16 * 2^59, but row 7 of the second layer starts
// at 21 * 2^59. Width kMaxInt / 16 is 2^59 - 1, which tiles of 65536 round up to 2^59.
const Refusal kRefusals[] = {
  {"null texels", {true, 256, 3, 4096, {{1, 8}}, {}}, "the noise texture memory is null", true},
  {"width 0", {true, 0, 3, 4096, {}, {{2.0f, 1.0f, 4}}}, "noise texture width 0 is below 1"},
  {"negative width", {false, -5, 3, 4096, {}, {}}, "noise texture width -5 is below 1"},
  {"pitch below the cell permutation",
   {true, 256, 3, 4095, {}, {}},
   "row pitch 4095 cannot hold the 256 texels of 16 bytes that a row receives"},
  {"pitch below the cell permutation at width 1",
   {false, 1, 3, 256 * 16 - 16, {}, {}},
   "row pitch 4080 cannot hold the 256 texels of 16 bytes that a row receives"},
  {"negative pitch",
   {true, 256, 3, -4096, {}, {}},
   "row pitch -4096 cannot hold the 256 texels of 16 bytes that a row receives"},
  {"pitch below width",
   {true, 300, 3, 300 * 16 - 1, {}, {}},
   "row pitch 4799 cannot hold the 300 texels of 16 bytes that a row receives"},
  {"pitch below the last whole tile",
   {true, 300, 3, 300 * 16, {{1, 8}}, {}},
   "row pitch 4800 cannot hold the 512 texels of 16 bytes that a row receives"},
  {"pitch below the last whole tile of a host layer",
   {false, 300, 3, 300 * 16, {{1, 8}}, {}},
   "row pitch 4800 cannot hold the 512 texels of 16 bytes that a row receives"},
  {"pitch below a power 16 table",
   {true, 256, 3, 4096, {{1, 16}}, {}},
   "row pitch 4096 cannot hold the 65536 texels of 16 bytes that a row receives"},
  {"power above 16", {true, 256, 3, 4096, {{1, 17}}, {}}, "permutation table power 17 is outside 0 to 16"},
  {"negative power", {true, 256, 3, 4096, {{1, -1}}, {}}, "permutation table power -1 is outside 0 to 16"},
  {"negative slot", {true, 256, 3, 4096, {{1, 8}}, {{2.0f, 1.0f, -1}}}, "fbm table slot -1 is negative"},
  {"negative slot without layers", {false, 256, 3, 4096, {}, {{2.0f, 1.0f, -4}}}, "fbm table slot -4 is negative"},
  {"slot beyond the addressable range",
   {true, 256, 3, 4096, {}, {{2.0f, 1.0f, kMaxInt}}},
   "row 2305843009213693951 at row pitch 4096 lies beyond the addressable range"},
  {"layer rows beyond the addressable range",
   {false, 256, 3, Int{1} << 62, {{1, 8}}, {}},
   "row 3 at row pitch 4611686018427387904 lies beyond the addressable range"},
  {"layer rows beyond the addressable range, own generator",
   {true, 256, 3, Int{1} << 62, {{1, 8}}, {}},
   "row 3 at row pitch 4611686018427387904 lies beyond the addressable range"},
  // Widths near the largest Int: the rows are measured without overflow.
  {"largest width",
   {true, kMaxInt, 3, kMaxInt, {{1, 16}}, {}},
   "row pitch 9223372036854775807 cannot hold the 9223372036854775807 texels of 16 bytes that a row receives"},
  {"largest width the pitch holds, tiled beyond it",
   {true, kMaxInt / 16, 3, kMaxInt, {{1, 16}}, {}},
   "row pitch 9223372036854775807 cannot hold the 576460752303423488 texels of 16 bytes that a row receives"},
  {"second layer's last row beyond the addressable range, own generator",
   {true, 256, 3, Int{3} << 59, {{1, 8}, {2, 8}}, {}},
   "row 7 at row pitch 1729382256910270464 lies beyond the addressable range"},
  {"second layer's last row beyond the addressable range",
   {false, 256, 3, Int{3} << 59, {{1, 8}, {2, 8}}, {}},
   "row 7 at row pitch 1729382256910270464 lies beyond the addressable range"},
};

TEST(TextureFillRefusalTest, RefusesArgumentsOutsideTheTextureBeforeWritingAnything)
{
  for (const Refusal& refusal : kRefusals)
  {
    SCOPED_TRACE(refusal.name);
    // Built before the block count is taken, so that blocks the sets may hold are part of
    // `before`.
    const FillSets sets(refusal.call);
    // Smaller than many of the calls describe. That is enough because a refused call must not
    // write at all, and AllUntouched looks at the guard as well.
    TextureBuffer texture(2, 4096);
    const Int before = host::GetLiveBlockCount();
    Result<void> r = RunFill(refusal.call, sets, refusal.nullTexels ? nullptr : texture.GetData());
    ASSERT_FALSE(r.IsOk());
    EXPECT_EQ(ErrorClass(r), "net.yarbo.error.illegalargument");
    EXPECT_EQ(ErrorMessage(r), refusal.message);
    EXPECT_TRUE(texture.AllUntouched());
    // The result and the current error can both keep the error alive. Both are dropped before the
    // blocks are counted, or the error itself would look like a leak.
    r = Result<void>();
    SystemInterface::SetCurrentError(Error());
    EXPECT_EQ(host::GetLiveBlockCount(), before);
  }
}

TEST(TextureFillRefusalTest, RefusalsUnderEveryAllocationFailureWriteNothingAndLeakNothing)
{
  for (const Refusal& refusal : kRefusals)
  {
    SCOPED_TRACE(refusal.name);
    const FillSets sets(refusal.call);
    TextureBuffer texture(4, 4096);
    Result<void> r = Ok();
    // The first function makes the call, the second checks it after each run. Whether an
    // allocation failed in that run does not matter here, since the call has to fail either way.
    testing::SweepAllocations(
      [&] { r = RunFill(refusal.call, sets, refusal.nullTexels ? nullptr : texture.GetData()); },
      [&](bool) {
        ASSERT_FALSE(r.IsOk());
        // When the failing allocation is hit before the refusal is complete, the caller gets an
        // out of memory error in its place. Both classes are right, success is not.
        EXPECT_TRUE(ErrorClass(r) == "net.yarbo.error.illegalargument" ||
                    ErrorClass(r) == "net.yarbo.error.outofmemory")
          << ErrorClass(r);
        EXPECT_TRUE(texture.AllUntouched());
        r = Ok();
      });
  }
}

TEST(TextureFillRefusalTest, ALaterRefusedEntryStopsTheCallBeforeEarlierOnesAreWritten)
{
  for (Bool compat : {true, false})
  {
    SCOPED_TRACE(compat);
    // The layer of power 9 needs 512 texels but the pitch holds 256, and slot -2 is negative. The
    // other entries are valid on their own, and the buffer has rows for all three layers, so a
    // fill that checked each entry only when its turn came would leave marks.
    const FillCall call{compat, 256, 3, 4096, {{1, 8}, {2, 4}, {3, 9}}, {{2.0f, 1.0f, 0}, {2.0f, 1.0f, -2}}};
    TextureBuffer texture(12, call.rowPitch);
    const Result<void> r = RunFill(call, texture);
    EXPECT_EQ(ErrorClass(r), "net.yarbo.error.illegalargument");
    EXPECT_TRUE(texture.AllUntouched());
  }
  SystemInterface::SetCurrentError(Error());
}

// Calls at the limits are served in full and write nothing beyond the rows they describe.
TEST(TextureFillRefusalTest, CallsExactlyAtTheLimitsSucceed)
{
  // The first pitch equals the 300 texels of the width, the second the two tiles of 256 that a
  // layer of power 8 needs for it. At width 1 the pitch is still 4096, because the cell
  // permutation and the layer's tile both take 256 texels. Power 0 is the smallest allowed and
  // makes tiles of one texel.
  const FillCall kCalls[] = {
    {true, 300, 3, 300 * 16, {}, {{2.0f, 1.0f, 5}}},  {true, 300, 3, 512 * 16, {{1, 8}}, {{2.0f, 1.0f, 5}}},
    {false, 1, 0, 4096, {{1, 8}}, {{2.0f, 1.0f, 7}}}, {true, 256, 3, 4096, {{1, 0}, {2, 8}}, {}},
    {false, 256, 3, 4096, {{1, 17}, {2, -1}}, {}}, // both layers skipped by the host
  };
  for (const FillCall& call : kCalls)
  {
    SCOPED_TRACE(::testing::Message() << "width " << call.width << " pitch " << call.rowPitch);
    TextureBuffer texture(8, call.rowPitch);
    const Result<void> r = RunFill(call, texture);
    EXPECT_TRUE(r.IsOk()) << ErrorMessage(r);
    // Eight rows cover two layers and each slot used here. Only the bytes after them are checked;
    // the contents of rows are the subject of the layout tests.
    EXPECT_TRUE(texture.GuardIntact());
  }
  SystemInterface::SetCurrentError(Error());
}

TEST(TextureFillHostErrorTest, AnFbmTableErrorIsReturnedAsItComesBeforeAnythingIsWritten)
{
  for (Bool compat : {true, false})
  {
    SCOPED_TRACE(compat);
    const FillCall call{compat, 256, 3, 4096, {{1, 8}}, {{2.0f, 1.0f, 1}}};
    const FillSets sets(call);
    TextureBuffer texture(4, call.rowPitch);
    const Int before = host::GetLiveBlockCount();
    // The three numbers choose which call of GetFbmTable, of Init and of GetGradientTable fails,
    // counted from 1; 0 injects nothing.
    host::SetNoiseFaults({1, 0, 0});
    Result<void> r = RunFill(call, sets, texture.GetData());
    // Cleared before any check can leave the test, so that the fault does not reach later calls.
    host::ClearNoiseFaults();
    EXPECT_EQ(ErrorMessage(r), "injected fault in NoiseInterface::GetFbmTable");
    EXPECT_TRUE(texture.AllUntouched());
    r = Result<void>();
    SystemInterface::SetCurrentError(Error());
    EXPECT_EQ(host::GetLiveBlockCount(), before);
  }
}

// Two tiles; the host's gradient tables are fetched for each tile, table 1 then table 2.
TEST(TextureFillHostErrorTest, AGradientTableErrorIsReturnedAtOnceAndTheRowsWrittenStay)
{
  struct Case
  {
    Int failingCall;
    Int tilesOfRow[4]; // tiles of rows 0 to 3 written before the error
  };
  // Each tile writes its part of row 0, fetches table 1 for row 1, fetches table 2 for row 2, then
  // writes row 3. Failing call 2 is table 2 of the first tile, so rows 0 and 1 have one tile and
  // the others none. Failing call 3 is table 1 of the second tile: row 0 already has two tiles,
  // the other rows one.
  constexpr Case kCases[] = {{1, {1, 0, 0, 0}}, {2, {1, 1, 0, 0}}, {3, {2, 1, 1, 1}}, {4, {2, 2, 1, 1}}};
  // Worked out ahead of the loop, while no fault is set.
  const LayerTables reference = ReferenceLayer(false, 1, 8);
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.failingCall);
    const FillCall call{false, 512, 3, 512 * 16, {{1, 8}}, {{2.0f, 1.0f, 4}}};
    const FillSets sets(call);
    TextureBuffer texture(4, call.rowPitch);
    const Int before = host::GetLiveBlockCount();
    host::SetNoiseFaults({0, 0, c.failingCall});
    Result<void> r = RunFill(call, sets, texture.GetData());
    host::ClearNoiseFaults();
    EXPECT_EQ(ErrorMessage(r), "injected fault in NoiseInterface::GetGradientTable");
    for (Int row = 0; row < 4; ++row)
      for (Int i = 0; i < 512; ++i)
      {
        // Tiles are 256 texels wide. With one tile written, texels 0 to 255 must match the
        // reference and 256 to 511 must not.
        const Bool written = i < 256 * c.tilesOfRow[row];
        const auto k = static_cast<size_t>(i % 256);
        const Bool holds = row == 0   ? texture.U(0, i, 0) == reference.perm[k]
                           : row == 1 ? SameVector(texture, 1, i, reference.gradients1[k])
                           : row == 2 ? SameVector(texture, 2, i, reference.gradients2[k])
                                      : SameVector(texture, 3, i, reference.random[k]);
        // Compares both ways: a missing tile fails, and so does one written after the error. A
        // table in slot 4 would replace channel x of row 1, so this also shows that the fbm step
        // was not reached.
        ASSERT_EQ(holds, written) << "row " << row << " texel " << i;
        if (!written)
        {
          // Channels x and y only, the two that a layer writes in row 0. The other two of that row
          // are looked at below.
          ASSERT_TRUE(texture.Untouched(row, i, 0) && texture.Untouched(row, i, 1)) << row << " " << i;
        }
      }
    // Row 0 channels z and w and the fbm table come after the layers: not written.
    EXPECT_TRUE(texture.Untouched(0, 0, 2) && texture.Untouched(0, 0, 3));
    r = Result<void>();
    SystemInterface::SetCurrentError(Error());
    EXPECT_EQ(host::GetLiveBlockCount(), before);
  }
}

// Allocation n fails, for n = 1, 2, ... until the call completes. The first three allocations
// are the noise object, its fbm record and the built-in table: nothing is written.
TEST(TextureFillAllocationTest, R18CompatibilityReportsOutOfMemoryAndLeaksNothing)
{
  const FillCall call{true, 512, 0, 512 * 16, {{1, 8}, {2, 9}, {3, 4}}, {{2.0f, 1.0f, 13}}};
  const FillSets sets(call);
  TextureBuffer texture(12, call.rowPitch);
  Result<void> r;
  // Counts from 1, so in run n it is allocation n that fails.
  int run = 0;
  const int runs = SweepAllocations(
    [&] {
      // Restores the sentinel everywhere. Without it, texels from the run before would be taken
      // for writes of this one.
      texture.Clear();
      r = RunFill(call, sets, texture.GetData());
    },
    [&](bool faulted) {
      ++run;
      // This class has no way to skip a layer: each failed allocation must turn into an error, and
      // the run without a fault must succeed.
      EXPECT_EQ(r.IsOk(), !faulted);
      if (faulted)
      {
        EXPECT_EQ(ErrorClass(r), "net.yarbo.error.outofmemory");
      }
      if (run <= 3)
      {
        EXPECT_TRUE(texture.AllUntouched());
      }
      // Drops the error before the next run, so that no run begins with an error still held from
      // the one before.
      r = Result<void>();
    });
  // Noise object, fbm record, built-in table, permutation and gradient arrays (grown once, for
  // the largest of the three layers that comes first or later), then a run without a fault.
  EXPECT_GE(runs, 6);
  // Speaks for the last run, the one without a fault, because Clear also resets the guard at the
  // start of each run.
  EXPECT_TRUE(texture.GuardIntact());
}

TEST(TextureFillAllocationTest, FutureVersionReportsOutOfMemoryOrSkipsTheLayerAndLeaksNothing)
{
  // Slot 2 lies in row 0, so rows 4 to 7 belong to the second layer alone. The check for a skipped
  // layer further down depends on this.
  const FillCall call{false, 512, 3, 512 * 16, {{1, 8}, {2, 9}}, {{2.0f, 1.0f, 2}}};
  const FillSets sets(call);
  // The rows of a layer follow the iteration order of the set, not the order in which the call
  // lists the layers.
  const auto order = InIterationOrder(sets.layers);
  TextureBuffer texture(8, call.rowPitch);
  Result<void> r;
  int run = 0;
  SweepAllocations(
    [&] {
      texture.Clear();
      r = RunFill(call, sets, texture.GetData());
    },
    [&](bool faulted) {
      ++run;
      // As in the test above, the first three failures come before the first write.
      if (run <= 3)
      {
        EXPECT_TRUE(texture.AllUntouched());
      }
      if (!faulted)
      {
        EXPECT_TRUE(r.IsOk());
        for (Int layer = 0; layer < 2; ++layer)
        {
          const NoiseLayerEntry& e = order[static_cast<size_t>(layer)];
          EXPECT_TRUE(
            HoldsLayer(texture, layer, ReferenceLayer(false, e._seed, e._permutationTablePower), false, 512, true));
        }
      }
      else if (r.IsOk())
      {
        // The host could not build a layer's tables: that layer was skipped and rows 4 to 7
        // stayed free.
        EXPECT_TRUE(texture.Untouched(4, 0, 0) && texture.Untouched(7, 511, 3));
      }
      else
      {
        // A fault that does not end in a skipped layer has to be reported, and as nothing but out
        // of memory.
        EXPECT_EQ(ErrorClass(r), "net.yarbo.error.outofmemory");
      }
      r = Result<void>();
    });
}

} // namespace
} // namespace yarbo::testing
