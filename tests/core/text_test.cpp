#include <gtest/gtest.h>

#include <cstring>

#include "host/allocator.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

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
  for (int i = 0; i < 40; ++i)
    expected += "piece ";
  testing::SweepAllocations(
    [&] {
      CString s;
      for (int i = 0; i < 40; ++i)
        AppendPiece(s, "piece ");
    },
    [&](bool) {});
}

} // namespace
} // namespace yarbo
