// The texture layout of a successful fill, for both noise classes.
#include <gtest/gtest.h>

#include <math.h>

#include "host/math/noise_tables.h"
#include "noise/kd_cell_permutation.h"
#include "tests/noise_texture/fill_call.h"
#include "tests/noise_texture/layer_reference.h"

namespace yarbo::testing {
namespace {

// Taken from the host's constant so that the expected columns follow its length. The tests need it
// to be below 300, where they look for the zeros after the table.
constexpr Int kBuiltInLength = host::kBuiltInFbmTableLength;

// Octave table of step 8 worked out in the test: texel 0 the lacunarity, then powf(f, -H)
// with f = 1, lacunarity, lacunarity^2 ... in single precision.
std::vector<Float32> FbmColumn(Float32 lacunarity, Float32 increment, Int width)
{
  // The first texel is there even for width 1. Lacunarity 2 and increment 1 give 2, 1, 0.5, 0.25:
  // texel 1 is powf(1, -1), then f doubles at each step.
  std::vector<Float32> column{lacunarity};
  Float32 f = 1.0f;
  for (Int i = 1; i < width; ++i)
  {
    column.push_back(powf(f, -increment));
    // Repeated multiplication carries its rounding along, so powf(lacunarity, i - 1) could differ
    // in the last bit and fail the exact comparison. In wide rows f overflows to infinity, and
    // powf of infinity to a negative power is 0: with lacunarity 2 and increment 1 that starts at
    // texel 129.
    f *= lacunarity;
  }
  return column;
}

::testing::AssertionResult HoldsColumn(const TextureBuffer& texture, Int row, Int channel,
                                       const std::vector<Float32>& column)
{
  // Looks no further than the column's own length; texels after it need a check of their own.
  // Values are compared exactly, with no tolerance.
  for (Int i = 0; i < static_cast<Int>(column.size()); ++i)
    if (texture.F(row, i, channel) != column[static_cast<size_t>(i)])
      return ::testing::AssertionFailure()
             << "row " << row << " channel " << channel << " texel " << i << " holds " << texture.F(row, i, channel);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HoldsCellPermutation(const TextureBuffer& texture)
{
  // Read as integers whatever the data mode, and over the whole table whatever the width of the
  // call.
  for (Int i = 0; i < kCellPermutationLength; ++i)
    if (texture.U(0, i, 3) != CellPermutationTable[i])
      return ::testing::AssertionFailure() << "row 0 channel w texel " << i;
  return ::testing::AssertionSuccess();
}

// Row 0 channel z: the built-in table (lacunarity 2.1, increment 0.5) up to width, 0.0 beyond.
std::vector<Float32> BuiltInColumn(Int width)
{
  // A width below the table's length cuts it short; a greater one is padded with zeros by the
  // resize.
  std::vector<Float32> column = FbmColumn(2.1f, 0.5f, width < kBuiltInLength ? width : kBuiltInLength);
  column.resize(static_cast<size_t>(width), 0.0f);
  return column;
}

// Runs each test once per noise class: true stands for r18_compatibility, false for
// future_version.
class TextureFillLayoutTest : public ::testing::TestWithParam<Bool>
{
protected:
  Bool Compat() const { return GetParam(); }
};

TEST_P(TextureFillLayoutTest, OneLayerOfPower8FillsOneTileOfEachOfItsRows)
{
  // The pitch is exactly 256 texels, so a layer row written too far would run into the next row,
  // and the last one into the guard.
  const FillCall call{Compat(), 256, 3, 256 * 16, {{77, 8}}, {}};
  TextureBuffer texture(4, call.rowPitch);
  ASSERT_TRUE(RunFill(call, texture).IsOk());
  EXPECT_TRUE(HoldsLayer(texture, 0, ReferenceLayer(Compat(), 77, 8), Compat(), 256, true));
  EXPECT_TRUE(HoldsColumn(texture, 0, 2, BuiltInColumn(256)));
  EXPECT_TRUE(HoldsCellPermutation(texture));
  EXPECT_TRUE(texture.GuardIntact());
}

TEST_P(TextureFillLayoutTest, LayerRowsRepeatInWholeTilesAndTheLastTilePassesWidth)
{
  struct Case
  {
    Int width;
    Int power;
  };
  // The widths cover exact multiples of the tile and remainders. Width 257 with power 1 needs 258
  // texels for that layer and 260 for the one of power 2.
  constexpr Case kCases[] = {{512, 8}, {300, 8}, {256, 0}, {1024, 4}, {256, 9}, {2048, 9}, {257, 1}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " power " << c.power);
    const Int n = Int{1} << (c.power + 1); // the larger of the two layers
    // Width rounded up to whole tiles: for width 300 and power 8 the larger layer has n = 512, and
    // (300 + 511) / 512 * 512 = 512.
    const Int written = (c.width + n - 1) / n * n;
    // Eight spare texels at the end of each row give the check for untouched texels something to
    // look at, even in the layer with the larger tile.
    const Int pitchTexels = (written > 256 ? written : 256) + 8;
    const FillCall call{Compat(), c.width, 1, pitchTexels * 16, {{5, c.power}, {6, c.power + 1}}, {}};
    TextureBuffer texture(8, call.rowPitch);
    ASSERT_TRUE(RunFill(call, texture).IsOk());
    // The sets decide which layer comes first, so the order is read from them and not taken from
    // the call's list. Either power can end up in rows 4 to 7.
    const auto order = InIterationOrder(FillSets(call).layers);
    for (Int layer = 0; layer < 2; ++layer)
    {
      const NoiseLayerEntry& e = order[static_cast<size_t>(layer)];
      EXPECT_TRUE(HoldsLayer(texture, layer, ReferenceLayer(Compat(), e._seed, e._permutationTablePower), Compat(),
                             c.width, true));
    }
    // Past the last whole tile of layer 1's rows nothing is written.
    const Int n1 = Int{1} << order[1]._permutationTablePower;
    // Worked out anew from the layer that came second, as its tile can be half the size of the one
    // that set the pitch.
    const Int written1 = (c.width + n1 - 1) / n1 * n1;
    for (Int row = 4; row < 8; ++row)
      for (Int i = written1; i < pitchTexels; ++i)
        for (Int channel = 0; channel < 4; ++channel)
          ASSERT_TRUE(texture.Untouched(row, i, channel)) << row << " " << i;
    EXPECT_TRUE(texture.GuardIntact());
  }
}

TEST_P(TextureFillLayoutTest, PermutationEntriesAreUInt32InModes1_3_4AndScaledFloatsOtherwise)
{
  struct Case
  {
    UInt32 mode;
    Bool integer;
  };
  // The values on both sides of each integer mode, and the largest UInt32, show that the choice
  // goes by exact value and not by a range or a bit.
  constexpr Case kCases[] = {{0, false}, {1, true},  {2, false}, {3, true},          {4, true},
                             {5, false}, {6, false}, {7, false}, {0xffffffff, false}};
  // With power 8 the table has 256 entries, the same as the first width. Width 512 is what tells a
  // scale by width from a scale by table length.
  for (Int width : {256, 512})
    for (const Case& c : kCases)
    {
      SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " width " << width);
      const FillCall call{Compat(), width, c.mode, width * 16, {{9, 8}}, {}};
      TextureBuffer texture(4, call.rowPitch);
      ASSERT_TRUE(RunFill(call, texture).IsOk());
      const LayerTables reference = ReferenceLayer(Compat(), 9, 8);
      EXPECT_TRUE(HoldsLayer(texture, 0, reference, Compat(), width, c.integer));
      EXPECT_TRUE(HoldsCellPermutation(texture));
      if (!c.integer && width == 256)
      {
        // A check with a literal, apart from the reference's own scaling: entry 128 at width 256
        // must read 128 / 256, which Float32 holds exactly.
        const Int k = std::find(reference.perm.begin(), reference.perm.end(), 128) - reference.perm.begin();
        EXPECT_EQ(texture.F(0, k, 0), 0.5f);
      }
    }
}

TEST_P(TextureFillLayoutTest, WithoutLayersOnlyRowZeroZAndWAndTheFbmRowsAreWritten)
{
  // Slot 5 is channel 1 of row 1, so two rows are enough when no layer takes four.
  const FillCall call{Compat(), 256, 3, 256 * 16, {}, {{1.9f, 0.8f, 5}}};
  TextureBuffer texture(2, call.rowPitch);
  ASSERT_TRUE(RunFill(call, texture).IsOk());
  EXPECT_TRUE(HoldsColumn(texture, 0, 2, BuiltInColumn(256)));
  EXPECT_TRUE(HoldsCellPermutation(texture));
  EXPECT_TRUE(HoldsColumn(texture, 1, 1, FbmColumn(1.9f, 0.8f, 256)));
  // Channels x and y of row 0 belong to layers, and row 1 has only its one table, so the sentinel
  // must still be there.
  for (Int i = 0; i < 256; ++i)
  {
    ASSERT_TRUE(texture.Untouched(0, i, 0) && texture.Untouched(0, i, 1)) << i;
    ASSERT_TRUE(texture.Untouched(1, i, 0) && texture.Untouched(1, i, 2) && texture.Untouched(1, i, 3)) << i;
  }
  EXPECT_TRUE(texture.GuardIntact());
}

TEST_P(TextureFillLayoutTest, TheShortBuiltInTableIsFollowedByZerosUpToWidth)
{
  const FillCall call{Compat(), 300, 3, 300 * 16, {}, {}};
  TextureBuffer texture(1, call.rowPitch);
  ASSERT_TRUE(RunFill(call, texture).IsOk());
  const std::vector<Float32> column = BuiltInColumn(300);
  EXPECT_EQ(column[0], 2.1f);
  // The first texel after the table. The zeros are written by the fill, since a texel left alone
  // would hold the sentinel.
  EXPECT_EQ(column[kBuiltInLength], 0.0f);
  EXPECT_TRUE(HoldsColumn(texture, 0, 2, column));
  EXPECT_TRUE(HoldsCellPermutation(texture));
  // Channel w isn't padded up to width as z is: after the permutation's last entry the sentinel
  // remains.
  EXPECT_TRUE(texture.Untouched(0, 256, 3));
  EXPECT_TRUE(texture.GuardIntact());
}

TEST_P(TextureFillLayoutTest, AnFbmTableFillsChannelSlotAnd3OfRowSlotShiftedBy2)
{
  struct Case
  {
    Int slot;
    Int width;
  };
  // Slot 6 is row 1 channel 2, slot 7 row 1 channel 3, slot 4 row 1 channel 0 and slot 9 row 2
  // channel 1. All lie below row 0, where the built-in table and the cell permutation would mix
  // with the result.
  constexpr Case kCases[] = {{6, 256}, {6, 1}, {7, 2}, {4, 300}, {9, 256}};
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " width " << c.width);
    // At least 256 texels even for width 1, because row 0 receives the whole cell permutation
    // whatever the width.
    const Int pitchTexels = c.width > 256 ? c.width : 256;
    const FillCall call{Compat(), c.width, 3, pitchTexels * 16, {}, {{1.7f, 0.9f, c.slot}}};
    TextureBuffer texture(3, call.rowPitch);
    ASSERT_TRUE(RunFill(call, texture).IsOk());
    const Int row = c.slot >> 2;
    const Int channel = c.slot & 3;
    const std::vector<Float32> column = FbmColumn(1.7f, 0.9f, c.width);
    EXPECT_EQ(column[0], 1.7f);
    // The columns of widths 1 and 2 have no texel 2 to look at.
    if (c.width > 2)
    {
      EXPECT_EQ(column[1], 1.0f);
      EXPECT_EQ(column[2], powf(1.7f, -0.9f));
    }
    EXPECT_TRUE(HoldsColumn(texture, row, channel, column));
    // Unlike a layer's rows, a table isn't rounded up to tiles: it ends exactly at width.
    for (Int i = c.width; i < pitchTexels; ++i)
      ASSERT_TRUE(texture.Untouched(row, i, channel)) << i;
    for (Int other = 0; other < 4; ++other)
      for (Int i = 0; i < pitchTexels && other != channel; ++i)
        ASSERT_TRUE(texture.Untouched(row, i, other)) << other << " " << i;
    EXPECT_TRUE(texture.GuardIntact());
  }
}

TEST_P(TextureFillLayoutTest, WidthOneWritesOneTexelOfRowZeroZAndStillTheWholeCellPermutation)
{
  // Slot 22 is channel 2 of row 22 >> 2 = 5, hence 6 rows, of which row 4 receives nothing.
  const FillCall call{Compat(), 1, 0, 256 * 16, {{4, 2}}, {{3.0f, 1.0f, 22}}};
  TextureBuffer texture(6, call.rowPitch);
  ASSERT_TRUE(RunFill(call, texture).IsOk());
  EXPECT_EQ(texture.F(0, 0, 2), 2.1f);
  EXPECT_TRUE(texture.Untouched(0, 1, 2));
  EXPECT_TRUE(HoldsCellPermutation(texture));
  EXPECT_EQ(texture.F(5, 0, 2), 3.0f);
  EXPECT_TRUE(texture.Untouched(5, 1, 2));
  // The layer still writes one whole tile of 4 texels; its float entries are scaled by 1 / 1.
  EXPECT_TRUE(HoldsLayer(texture, 0, ReferenceLayer(Compat(), 4, 2), Compat(), 1, false));
  // Texel 4 is the first after the tile: width 1 rounds up to one tile of 1 << 2 = 4 texels.
  EXPECT_TRUE(texture.Untouched(1, 4, 0));
  EXPECT_TRUE(texture.GuardIntact());
}

TEST_P(TextureFillLayoutTest, LaterStepsOverwriteEarlierOnes)
{
  // Each slot lands on something written before it: slot 0 on the layer's permutation entries,
  // slot 2 on the built-in table, slot 3 on the cell permutation and slot 4 on the x of the
  // layer's gradients in row 1.
  const FillCall call{Compat(), 256,       3,
                      256 * 16, {{21, 8}}, {{1.5f, 0.25f, 0}, {1.6f, 0.5f, 2}, {1.7f, 0.75f, 3}, {1.8f, 1.0f, 4}}};
  TextureBuffer texture(4, call.rowPitch);
  ASSERT_TRUE(RunFill(call, texture).IsOk());
  EXPECT_TRUE(HoldsColumn(texture, 0, 0, FbmColumn(1.5f, 0.25f, 256)));
  EXPECT_TRUE(HoldsColumn(texture, 0, 2, FbmColumn(1.6f, 0.5f, 256)));
  EXPECT_TRUE(HoldsColumn(texture, 0, 3, FbmColumn(1.7f, 0.75f, 256)));
  EXPECT_TRUE(HoldsColumn(texture, 1, 0, FbmColumn(1.8f, 1.0f, 256)));
  const LayerTables reference = ReferenceLayer(Compat(), 21, 8);
  for (Int i = 0; i < 256; ++i)
  {
    // Channel y, next to the overwritten ones, must keep the layer's data. It holds the entry
    // after the texel's own, and the last texel wraps round to entry 0.
    ASSERT_EQ(texture.U(0, i, 1), reference.perm[static_cast<size_t>((i + 1) % 256)]) << i;
    ASSERT_EQ(texture.F(1, i, 1), reference.gradients1[static_cast<size_t>(i)].y) << i;
  }
}

TEST_P(TextureFillLayoutTest, PowerZeroWritesOneTexelTilesAndSeedZeroGivesZeroEntries)
{
  // One integer mode and one float mode: the single entry is 0, and its successor (i + 1) % 1 is
  // the same entry, so both channels are zero in either form.
  for (UInt32 mode : {3u, 0u})
  {
    SCOPED_TRACE(mode);
    const FillCall call{Compat(), 256, mode, 256 * 16, {{0, 0}}, {}};
    TextureBuffer texture(4, call.rowPitch);
    ASSERT_TRUE(RunFill(call, texture).IsOk());
    const LayerTables reference = ReferenceLayer(Compat(), 0, 0);
    EXPECT_TRUE(HoldsLayer(texture, 0, reference, Compat(), 256, mode == 3));
    for (Int i = 0; i < 256; ++i)
    {
      ASSERT_EQ(texture.U(0, i, 0), 0u) << i; // 0 and 0.0f have the same bits
      ASSERT_EQ(texture.U(0, i, 1), 0u) << i;
      ASSERT_TRUE(SameVector(texture, 1, i, reference.gradients1[0])) << i;
      ASSERT_EQ(texture.F(3, i, 0), reference.random[0].x) << i;
    }
  }
}

TEST_P(TextureFillLayoutTest, IdenticalCallsWriteIdenticalTextures)
{
  // Three layers fill rows 0 to 11. Slots 13 and 14 fall in row 3, so the tables are written among
  // the first layer's rows.
  const FillCall call{Compat(), 512, 2, 512 * 16, {{1, 8}, {2, 9}, {3, 4}}, {{2.0f, 0.5f, 13}, {2.5f, 1.0f, 14}}};
  TextureBuffer first(12, call.rowPitch);
  TextureBuffer second(12, call.rowPitch);
  ASSERT_TRUE(RunFill(call, first).IsOk());
  ASSERT_TRUE(RunFill(call, second).IsOk());
  // Compares the guard and the unwritten channels as well, so a difference in which texels were
  // written shows too.
  EXPECT_EQ(first.Words(), second.Words());
}

INSTANTIATE_TEST_SUITE_P(BothClasses, TextureFillLayoutTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<Bool>& info) {
                           return info.param ? "r18_compatibility" : "future_version";
                         });

TEST(R18TextureFillTest, HoldsTheHandComputedTablesOfSeed3Power2InEveryTile)
{
  // See r18_generator_test.cpp for how these values follow from the generator.
  constexpr UInt32 kPerm[4] = {3, 1, 0, 2};
  // Hexadecimal literals give the Float32 values exactly, so the comparisons below need no
  // tolerance.
  constexpr Float32 kGradientX[4] = {0x1.06f34ap+0f, 0x1.1b255ep+0f, 0x1.513ebap-1f, 0x1.126d08p-1f};
  constexpr Float32 kRandom[4] = {-0x1.ed429ap-1f, -0x1.fb0288p-1f, 0x1.56070cp-3f, 0x1.d2f1e0p-1f};
  const FillCall call{true, 256, 4, 256 * 16, {{3, 2}}, {}};
  TextureBuffer texture(4, call.rowPitch);
  ASSERT_TRUE(RunFill(call, texture).IsOk());
  for (Int i = 0; i < 256; ++i)
  {
    // 256 texels hold 64 tiles of 4. Texel 7, for example, must repeat entry 3, and its y channel
    // wraps round to entry 0.
    const Int k = i % 4;
    ASSERT_EQ(texture.U(0, i, 0), kPerm[k]) << i;
    ASSERT_EQ(texture.U(0, i, 1), kPerm[(k + 1) % 4]) << i;
    ASSERT_EQ(texture.F(1, i, 0), kGradientX[k]) << i;
    ASSERT_EQ(texture.F(2, i, 0), kGradientX[k]) << i;
    ASSERT_EQ(texture.F(3, i, 0), kRandom[k]) << i;
    ASSERT_TRUE(texture.Untouched(3, i, 1) && texture.Untouched(3, i, 2) && texture.Untouched(3, i, 3)) << i;
  }
}

// A layer the host cannot serve is skipped: the next one takes its four rows.
TEST(FutureVersionTextureFillTest, ASkippedLayerMovesTheNextOneUp)
{
  struct Case
  {
    const char* name;
    NoiseLayerEntry refused;
    // The number of the Init call that is made to fail; 0 makes none fail.
    Int failInitCall;
  };
  const Case kCases[] = {
    {"power above 16", {1, 17}, 0},
    {"negative power", {1, -3}, 0},
    {"Init fails", {1, 8}, 1},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const FillCall call{false, 256, 3, 256 * 16, {c.refused, {3, 8}}, {}};
    const FillSets sets(call);
    const auto order = InIterationOrder(sets.layers);
    // If the refused layer came second, the other one would be in rows 0 to 3 anyway and the test
    // would prove nothing.
    ASSERT_EQ(order[0], c.refused); // the refused layer comes first
    TextureBuffer texture(8, call.rowPitch);
    host::SetNoiseFaults({0, c.failInitCall, 0});
    const Result<void> r = RunFill(call, sets, texture.GetData());
    // Cleared before the assertion, which would otherwise leave the fault set for later tests when
    // it fails.
    host::ClearNoiseFaults();
    ASSERT_TRUE(r.IsOk()) << ErrorMessage(r);
    EXPECT_TRUE(HoldsLayer(texture, 0, ReferenceLayer(false, 3, 8), false, 256, true));
    // Two layers were given but one was served, so the rows a second layer would take must keep
    // the sentinel.
    for (Int row = 4; row < 8; ++row)
      for (Int i = 0; i < 256; ++i)
        for (Int channel = 0; channel < 4; ++channel)
          ASSERT_TRUE(texture.Untouched(row, i, channel));
    // Puts an empty error back, so that no error state passes from one case to the next.
    SystemInterface::SetCurrentError(Error());
  }
}

} // namespace
} // namespace yarbo::testing
