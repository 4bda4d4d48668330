/*
 * Checks how strings grow, how they part from other owners and what is left when an allocation
 * fails. Append works in the target's own block when it has a single owner and moves to a copy
 * when the block is shared or permanent; MakeWritable follows the same rule. Allocator faults are
 * set right before the call under test and cleared right after it, so that later steps can
 * allocate again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/memory/allocator.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// Gives a counted string that its holder alone owns, unlike the permanent blocks of
// GetAndCacheConstString.
CString Make(const char* text)
{
  Result<CString> r = CStringInterface::Create(text, static_cast<Int>(std::strlen(text)), YARBO_HERE);
  EXPECT_TRUE(r.IsOk());
  return r.GetValue();
}

TEST(CStringAppendTest, SingleOwnerChangesInPlace)
{
  CString s;
  AppendPiece(s, "float ");
  // Taken after the first piece, because a null target has no block to compare with before it.
  const CStringData* before = s.GetData();
  AppendPiece(s, "x");
  EXPECT_EQ(s.GetView(), "float x");
  EXPECT_EQ(s.GetData(), before);
}

TEST(CStringAppendTest, NullTargetBecomesANewString)
{
  CString s;
  AppendPiece(s, "abc");
  EXPECT_EQ(s.GetView(), "abc");
}

TEST(CStringAppendTest, SharedTargetIsCopiedAndTheOtherOwnerKeepsItsText)
{
  CString a = Make("shared");
  // Both now hold one block, so a change through b must not be seen through a.
  CString b = a;
  AppendPiece(b, "!");
  EXPECT_EQ(a.GetView(), "shared");
  EXPECT_EQ(b.GetView(), "shared!");
  EXPECT_NE(a.GetData(), b.GetData());
}

TEST(CStringAppendTest, FailedCopyResetsTheTargetToEmptyAndKeepsTheOtherOwner)
{
  CString a = Make("shared");
  CString b = a;
  // The allocation that fails is the one for b's copy. It leaves b null instead of still sharing
  // the old text, and a is untouched.
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  AppendPiece(b, "!");
  host::ClearAllocatorFaults();
  EXPECT_TRUE(b.IsNull());
  EXPECT_EQ(a.GetView(), "shared");
  // The next piece goes to a new string.
  AppendPiece(b, "next");
  EXPECT_EQ(b.GetView(), "next");
}

TEST(CStringAppendTest, BuildingTextUnderEveryAllocationFailureLeaksNothing)
{
  std::string expected;
  // The pieces are all the same 6 characters, so losing any one of them turns 240 characters into
  // the same 234. That is why the check can simply cut the first 6.
  for (int i = 0; i < 40; ++i)
    expected += "piece ";
  CString s;
  testing::SweepAllocations(
    [&] {
      for (int i = 0; i < 40; ++i)
        AppendPiece(s, "piece ");
    },
    [&](bool faulted) {
      // One failed allocation loses exactly one piece, whether it was the first block or a growth.
      EXPECT_EQ(s.GetView(), faulted ? expected.substr(6) : expected);
      // The string outlives each run, so it is emptied here to free its block and let the next run
      // start from null.
      s.Reset();
    });
}

TEST(CStringAppendTest, FailedGrowthKeepsTheTextAndReportsOutOfMemory)
{
  // 15 characters fill the capacity of 15, so one more forces the block to grow. A single owner
  // keeps its text when that fails, whereas a shared target is reset.
  CString s = Make("fifteen chars!!");
  ASSERT_EQ(s.GetData()->_capacity, 15);
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  // The constant is looked up while the fault is on. Cached constants live outside the counted
  // allocator, so the fault is left for the growth.
  Result<void> r = CStringInterface::Append(s, CStringInterface::GetAndCacheConstString("x", 1));
  host::ClearAllocatorFaults();
  ASSERT_FALSE(r.IsOk());
  EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
  EXPECT_EQ(s.GetView(), "fifteen chars!!");
}

TEST(CStringAppendTest, GrowthIsGeometricAndKeepsTheTerminatingZero)
{
  CString s;
  Int reallocations = 0;
  const CStringData* last = nullptr;
  for (int i = 0; i < 1000; ++i)
  {
    AppendPiece(s, "abc");
    // A new address counts as one reallocation, and the first block counts too because last starts
    // out null.
    reallocations += s.GetData() != last;
    last = s.GetData();
    ASSERT_EQ(s.GetChars()[s.GetLength()], '\0');
  }
  EXPECT_EQ(s.GetLength(), 3000);
  // Growing by a fixed small amount would need far more moves. For scale, doubling from 15 passes
  // 3000 in 8 steps.
  EXPECT_LE(reallocations, 16);
}

TEST(CStringAppendTest, AppendingATextToItselfDoublesIt)
{
  CString s = Make("ab");
  // Target and source are the same block, so growth may move the text that is being read. Four
  // appends take the length from 2 to 32.
  for (const char* expected : {"abab", "abababab", "abababababababab", "abababababababababababababababab"})
  {
    SCOPED_TRACE(expected);
    ASSERT_TRUE(CStringInterface::Append(s, s).IsOk());
    EXPECT_EQ(s.GetView(), expected);
  }
  // With a second owner the doubled text goes to a new block, and s stays at 32.
  CString shared = s;
  ASSERT_TRUE(CStringInterface::Append(shared, shared).IsOk());
  EXPECT_EQ(shared.GetLength(), 2 * s.GetLength());
  EXPECT_EQ(s.GetLength(), 32);
}

TEST(CStringAppendTest, MakeWritableFollowsTheSameRules)
{
  CString null;
  ASSERT_TRUE(CStringInterface::MakeWritable(null));
  EXPECT_FALSE(null.IsNull());
  EXPECT_EQ(null.GetLength(), 0);
  // The first call made an empty block with a single owner, so the second has nothing to copy and
  // must keep it.
  const CStringData* own = null.GetData();
  ASSERT_TRUE(CStringInterface::MakeWritable(null));
  EXPECT_EQ(null.GetData(), own);
  // Sharing forces the next MakeWritable to allocate, which is what the fault needs.
  CString other = null;
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  EXPECT_FALSE(CStringInterface::MakeWritable(other));
  host::ClearAllocatorFaults();
  EXPECT_TRUE(other.IsNull());
  EXPECT_EQ(null.GetData(), own);
}

TEST(CStringCreateTest, BadInputIsRefused)
{
  Result<CString> negative = CStringInterface::Create("abc", -1, YARBO_HERE);
  EXPECT_TRUE(negative.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  Result<CString> null = CStringInterface::Create(nullptr, 3, YARBO_HERE);
  EXPECT_TRUE(null.GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  // Null is accepted when the length is 0, since no character is read.
  Result<CString> empty = CStringInterface::Create(nullptr, 0, YARBO_HERE);
  ASSERT_TRUE(empty.IsOk());
  EXPECT_EQ(empty.GetValue().GetView(), "");
}

TEST(CachedConstStringTest, OneTextOnePermanentBlockOutsideTheCountedAllocator)
{
  const Int before = host::GetLiveBlockCount();
  // Two arrays with equal text at different addresses, to show that the text decides which block
  // is given. The same address with length 6 gives another text.
  char first[] = "cached piece one";
  char second[] = "cached piece one";
  CString a = CStringInterface::GetAndCacheConstString(first, 16);
  CString b = CStringInterface::GetAndCacheConstString(second, 16);
  CString c = CStringInterface::GetAndCacheConstString(first, 6);
  EXPECT_EQ(a.GetData(), b.GetData());
  EXPECT_EQ(a.GetView(), "cached piece one");
  EXPECT_EQ(c.GetView(), "cached");
  EXPECT_TRUE(IsPermanent(a.GetData()));
  EXPECT_EQ(host::GetLiveBlockCount(), before);
  // Text that changed at a known address is not taken for the old text.
  std::memcpy(first, "CACHED", 6);
  EXPECT_EQ(CStringInterface::GetAndCacheConstString(first, 16).GetView(), "CACHED piece one");
  EXPECT_EQ(a.GetView(), "cached piece one");
}

TEST(CachedConstStringTest, AppendingToAConstantCopiesItAndLeavesTheConstant)
{
  // A permanent block never counts as having a single owner, so the append has to copy.
  CString s = CStringInterface::GetAndCacheConstString("constant", 8);
  const CStringData* constant = s.GetData();
  AppendPiece(s, "!");
  EXPECT_EQ(s.GetView(), "constant!");
  EXPECT_NE(s.GetData(), constant);
  EXPECT_EQ(CStringInterface::GetAndCacheConstString("constant", 8).GetView(), "constant");
}

TEST(StringAppendTest, CodePointsFollowTheSameRules)
{
  String a = ConstString("grüße ");
  // Lengths count code points: these 6 take 8 bytes in UTF-8.
  EXPECT_EQ(a.GetLength(), 6);
  String b = a;
  ASSERT_TRUE(StringInterface::Append(b, ConstString("€")).IsOk());
  EXPECT_EQ(b.GetView(), U"grüße €");
  EXPECT_EQ(a.GetView(), U"grüße ");
  String shared = b;
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  Result<void> r = StringInterface::Append(shared, ConstString("x"));
  host::ClearAllocatorFaults();
  EXPECT_FALSE(r.IsOk());
  EXPECT_TRUE(shared.IsNull());
  EXPECT_EQ(b.GetView(), U"grüße €");
}

} // namespace
} // namespace yarbo
