/*
 * Checks the count word of shared blocks, on static blocks whose word the tests set themselves and
 * on a host block that starts with one reference. AddReference and DropReference move the word in
 * steps of 16, while a permanent word stays unchanged. Whether a release is the last depends on
 * the word it finds, not on the word it leaves.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/memory/allocator.h"
#include "yarbo/refcount.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

// A word and what follows from it. For example, 39 is two references and 7 in the low bits: not a
// single owner, not the last release, and 23 remains.
struct CountCase
{
  Int word;
  Bool singleOwner;  // below 24
  Bool lastRelease;  // a release that finds the word below 32
  Int wordAfterDrop; // the word a release leaves
};

// The low four bits are not part of the count: 24 is one reference with a mark bit, which is
// no longer a single owner but still frees with its release.
constexpr CountCase kCountCases[] = {
  {16, true, true, 0},    {17, true, true, 1},
  {23, true, true, 7},    {24, false, true, 8},
  {31, false, true, 15},  {32, false, false, 16},
  {39, false, false, 23}, {40, false, false, 24},
  {48, false, false, 32}, {kPermanentCount, false, false, kPermanentCount},
};

TEST(RefCountTest, WordThresholdsDecideOwnershipAndTheLastRelease)
{
  for (const CountCase& c : kCountCases)
  {
    SCOPED_TRACE(c.word);
    StaticBlock<Int> block;
    block._count = c.word;
    // Ownership is read first, because the release changes the word.
    EXPECT_EQ(HasSingleOwner(&block._value), c.singleOwner);
    EXPECT_EQ(DropReference(&block._value), c.lastRelease);
    EXPECT_EQ(block._count, c.wordAfterDrop);
  }
}

TEST(RefCountTest, AReferenceAddsSixteenAndKeepsTheLowBits)
{
  StaticBlock<Int> block;
  // The word goes from 21 to 37 and back to 21, which is below 24 and so a single owner again.
  block._count = 16 + 5;
  AddReference(&block._value);
  EXPECT_EQ(block._count, 32 + 5);
  EXPECT_FALSE(HasSingleOwner(&block._value));
  EXPECT_FALSE(DropReference(&block._value));
  EXPECT_TRUE(HasSingleOwner(&block._value));
}

TEST(RefCountTest, PermanentBlocksAreNeverWrittenNorFreed)
{
  static StaticBlock<Int> block;
  for (int i = 0; i < 1000; ++i)
    AddReference(&block._value);
  // There are far more releases than references, so a word that was counted would run down and
  // report a last release.
  for (int i = 0; i < 5000; ++i)
    EXPECT_FALSE(DropReference(&block._value));
  EXPECT_EQ(block._count, kPermanentCount);
  EXPECT_TRUE(IsPermanent(&block._value));
  EXPECT_FALSE(HasSingleOwner(&block._value));
}

TEST(RefCountTest, HostBlocksStartWithOneReferenceAndTheLastReleaseFreesThem)
{
  const Int before = host::GetLiveBlockCount();
  void* block = SystemInterface::Alloc(40, YARBO_HERE);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(CountWordOf(block), kCountUnit);
  AddReference(block);
  AddReference(block);
  auto* head = static_cast<DestructibleHead*>(block);
  // Static, because a lambda that becomes a plain function pointer cannot capture a local.
  static int destroyed = 0;
  head->_destruct = [](void*) { ++destroyed; };
  // Three references are held here, so the first two releases must not run the callback.
  ReleaseDestructible(head);
  ReleaseDestructible(head);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(host::GetLiveBlockCount(), before + 1);
  ReleaseDestructible(head);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(RefCountTest, ConcurrentReferencesBalanceExactly)
{
  StaticBlock<Int> block;
  // A static block starts out permanent and would never be written, so it gets a real count. This
  // reference also keeps the threads' releases from being the last.
  block._count = kCountUnit;
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i)
      {
        AddReference(&block._value);
        EXPECT_FALSE(DropReference(&block._value));
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(block._count, kCountUnit);
}

} // namespace
} // namespace yarbo
