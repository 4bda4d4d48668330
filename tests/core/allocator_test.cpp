/*
 * Exercises the host's allocator through `SystemInterface`: zeroed blocks, resizing, release with
 * a destructor, injected failures and use from a second thread. Live blocks are counted across the
 * whole process, so the tests compare that count with a value taken earlier, not with a fixed
 * number. Injected faults also outlast the call that sets them, so a test sets them, makes its
 * allocations and clears them before it goes on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "host/memory/allocator.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

constexpr SourceLocation kHereA = {"tests/core/allocator_a.cpp", 10, 0};
constexpr SourceLocation kHereA2 = {"tests/core/allocator_a.cpp", 20, 0};
constexpr SourceLocation kHereB = {"tests/core/allocator_b.cpp", 10, 0};

TEST(AllocatorTest, BlocksAreZeroedAlignedAndCounted)
{
  const Int before = host::GetLiveBlockCount();
  auto* block = static_cast<unsigned char*>(SystemInterface::Alloc(100, YARBO_HERE));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(block[i], 0) << i;
  EXPECT_EQ(host::GetLiveBlockCount(), before + 1);
  SystemInterface::Free(block);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
  SystemInterface::Free(nullptr);
  EXPECT_EQ(SystemInterface::Alloc(-1, YARBO_HERE), nullptr);
}

TEST(AllocatorTest, ReallocKeepsTheContentsZeroesTheGrowthAndKeepsTheBlockOnFailure)
{
  auto* block = static_cast<char*>(SystemInterface::Alloc(8, YARBO_HERE));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcdefgh", 8);
  auto* grown = static_cast<char*>(SystemInterface::Realloc(block, 64, YARBO_HERE));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "abcdefgh", 8), 0);
  for (int i = 8; i < 64; ++i)
    ASSERT_EQ(grown[i], 0) << i;
  EXPECT_EQ(CountWordOf(grown), kCountUnit);
  const Int live = host::GetLiveBlockCount();
  // Makes the next allocation fail. The resize counts as an allocation here, so it returns null,
  // and the old 64-byte block must stay live, unchanged and still owned by the caller.
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  EXPECT_EQ(SystemInterface::Realloc(grown, 4096, YARBO_HERE), nullptr);
  host::ClearAllocatorFaults();
  EXPECT_EQ(std::memcmp(grown, "abcdefgh", 8), 0);
  EXPECT_EQ(host::GetLiveBlockCount(), live);
  SystemInterface::Free(grown);
}

struct FaultCase
{
  const char* name;
  host::AllocatorFaults faults;
  // Whether allocations 1..6 fail, made at A, A2, B, A, A2, B.
  Bool fails[6];
};

// Conditions add up rather than narrow each other: "second or file B" fails allocation 2 by its
// number and 3 and 6 by their file.
constexpr FaultCase kFaultCases[] = {
  {"none", {0, 0, nullptr, 0}, {false, false, false, false, false, false}},
  {"third only", {3, 0, nullptr, 0}, {false, false, true, false, false, false}},
  {"from the fourth on", {0, 4, nullptr, 0}, {false, false, false, true, true, true}},
  {"file A, any line", {0, 0, "tests/core/allocator_a.cpp", 0}, {true, true, false, true, true, false}},
  {"file A, line 20", {0, 0, "tests/core/allocator_a.cpp", 20}, {false, true, false, false, true, false}},
  {"second or file B", {2, 0, "tests/core/allocator_b.cpp", 0}, {false, true, true, false, false, true}},
};

TEST(AllocatorTest, FaultsFailTheChosenAllocations)
{
  const SourceLocation* at[6] = {&kHereA, &kHereA2, &kHereB, &kHereA, &kHereA2, &kHereB};
  for (const FaultCase& c : kFaultCases)
  {
    SCOPED_TRACE(c.name);
    const Int before = host::GetLiveBlockCount();
    host::SetAllocatorFaults(c.faults);
    void* blocks[6];
    Int expectedFailures = 0;
    for (int i = 0; i < 6; ++i)
    {
      blocks[i] = SystemInterface::Alloc(16, *at[i]);
      EXPECT_EQ(blocks[i] == nullptr, c.fails[i]) << "allocation " << i + 1;
      expectedFailures += c.fails[i];
    }
    // Failed requests are counted too, and counting starts again for each case, so the total is 6
    // whatever the faults.
    EXPECT_EQ(host::GetAllocationCount(), 6);
    EXPECT_EQ(host::GetFailedAllocationCount(), expectedFailures);
    host::ClearAllocatorFaults();
    // Only successful requests add a live block: "file A, any line" has 4 failures, which leaves
    // `before` + 2.
    EXPECT_EQ(host::GetLiveBlockCount(), before + 6 - expectedFailures);
    // Failed entries are null, so this loop also relies on `Free` accepting null.
    for (void* block : blocks)
      SystemInterface::Free(block);
    EXPECT_EQ(host::GetLiveBlockCount(), before);
  }
}

TEST(AllocatorTest, FreeWithDestructorRunsItOnceBeforeFreeing)
{
  struct Record
  {
    // Points outside the record, so the count can still be read once the block is gone.
    int* destroyed;
  };
  int destroyed = 0;
  auto* record = static_cast<Record*>(SystemInterface::Alloc(sizeof(Record), YARBO_HERE));
  ASSERT_NE(record, nullptr);
  record->destroyed = &destroyed;
  // Taken after the allocation, hence one less is expected at the end.
  const Int before = host::GetLiveBlockCount();
  SystemInterface::FreeWithDestructorI(record, [](void* block) { ++*static_cast<Record*>(block)->destroyed; });
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(host::GetLiveBlockCount(), before - 1);
}

TEST(AllocatorTest, ReusedBlocksStartZeroedAtEverySize)
{
  // Freed small blocks are reused by later allocations of their size class; each must come
  // back zeroed whatever its last owner wrote.
  for (const Int size : {Int(1), Int(16), Int(17), Int(200), Int(1000), Int(5000)})
  {
    SCOPED_TRACE(size);
    for (int round = 0; round < 3; ++round)
    {
      auto* block = static_cast<unsigned char*>(SystemInterface::Alloc(size, YARBO_HERE));
      ASSERT_NE(block, nullptr);
      for (Int i = 0; i < size; ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i;
      // Dirties every requested byte, so a block that is reused without being cleared fails the
      // check in the next round.
      std::memset(block, 0xAB, static_cast<size_t>(size));
      SystemInterface::Free(block);
    }
  }
}

TEST(AllocatorTest, BlocksFreedOnAnotherThreadLeaveTheLiveCountRight)
{
  const Int before = host::GetLiveBlockCount();
  void* blocks[8];
  std::thread maker([&] {
    for (void*& block : blocks)
      block = SystemInterface::Alloc(48, YARBO_HERE);
  });
  // Joining first makes the pointers written by the other thread visible here, and means that
  // their maker has ended before they are freed.
  maker.join();
  EXPECT_EQ(host::GetLiveBlockCount(), before + 8);
  for (void* block : blocks)
    SystemInterface::Free(block);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

} // namespace
} // namespace yarbo
