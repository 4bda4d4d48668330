/*
 * Checks the byte table `CellPermutationTable` twice: counting shows that each of the 256 values
 * occurs exactly once, and sixteen spot checks pin values to their positions, which the count says
 * nothing about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "noise/kd_cell_permutation.h"

namespace yarbo {
namespace {

TEST(CellPermutationTableTest, IsAPermutationOfTheBytesIn256BytesOfReadOnlyData)
{
  static_assert(sizeof(CellPermutationTable) == 256);
  std::array<int, 256> seen{};
  for (UChar v : CellPermutationTable)
    ++seen[v];
  // With 256 entries for 256 counters, a repeated value leaves some other counter at 0.
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int c) { return c == 1; }));
}

TEST(CellPermutationTableTest, HoldsTheFixedEntries)
{
  struct Entry
  {
    int index;
    int value;
  };
  // Entries from the start, the middle and the end, and where 0, 128 and 255 lie.
  constexpr Entry kEntries[] = {{0, 225},   {15, 252}, {16, 5},    {63, 129}, {64, 36},   {110, 255},
                                {127, 202}, {128, 18}, {140, 128}, {191, 40}, {192, 184}, {223, 127},
                                {224, 48},  {247, 0},  {254, 204}, {255, 52}};
  for (const Entry& e : kEntries)
  {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(CellPermutationTable[e.index], e.value);
  }
}

} // namespace
} // namespace yarbo
