/*
 * Checks class building and object creation while the host allocator fails. The first test sweeps
 * the whole path from Alloc over the added components and Finalize to Create; the second makes one
 * Finalize fail and repeats it on the same class. Objects are dropped before their class is
 * released.
 */
#include <gtest/gtest.h>

#include "tests/harness/allocation_sweep.h"
#include "tests/host_objects/test_classes.h"

namespace yarbo::testing {
namespace {

// Every allocation of building a class and making an object may fail: the caller gets null or
// the out-of-memory error and nothing leaks.
TEST(ClassAllocationTest, BuildingAndCreatingUnderEveryAllocationFailureLeaksNothing)
{
  RegisterTestInterfaces();
  const ComponentDefinition first = MakeCounterComponent("test.sweep.first", 1);
  const ComponentDefinition second = MakeComponent("test.sweep.second", 24, 8);
  // Built before the sweep, so its own allocations are neither failed nor counted as a leak.
  ClassObject* source = BuildClass("test.sweep.source", {&first});
  ASSERT_NE(source, nullptr);
  Bool completed = false;
  Id failedWith;
  const int runs = SweepAllocations(
    [&] {
      completed = false;
      failedWith = Id{};
      ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.sweep"), 0);
      if (!cls)
      {
        // Alloc reports failure only by null, so the error id that the check expects is filled in
        // by hand.
        failedWith = GetHostErrorClassId(HostError::OutOfMemory);
        return;
      }
      Result<void> r = ClassInterface::AddComponents(cls, source);
      if (r.IsOk())
        r = ClassInterface::AddComponent(cls, second);
      if (r.IsOk())
        r = ClassInterface::Finalize(cls);
      Result<ObjectRef> object = r.IsOk() ? ClassInterface::Create(cls, YARBO_HERE) : Result<ObjectRef>(r.GetError());
      if (object.IsOk())
      {
        TestCounterInterface::Add(object.GetValue().Get(), 2);
        completed = TestCounterInterface::GetValue(object.GetValue().Get()) == 2;
      }
      else
        failedWith = object.GetError().GetClassId();
      // Lets go of the object, or of the error, before its class goes and before the sweep counts
      // blocks.
      object = Result<ObjectRef>(ObjectRef());
      ReleaseClass(cls);
    },
    [&](bool faulted) {
      if (faulted)
        EXPECT_EQ(failedWith, GetHostErrorClassId(HostError::OutOfMemory)) << failedWith.GetView();
      else
        EXPECT_TRUE(completed);
    });
  // The last run is the one without a fault, so 8 runs mean at least 7 allocations failed in turn.
  // A sweep that ended early would show here.
  EXPECT_GE(runs, 8);
  ReleaseClass(source);
}

// A class that could not be finalised for want of memory can be finalised later.
TEST(ClassAllocationTest, FinalizeAfterAFailedFinalizeSucceeds)
{
  RegisterTestInterfaces();
  const ComponentDefinition first = MakeCounterComponent("test.sweep.retry", 1);
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.sweep.retry"), 0);
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(ClassInterface::AddComponent(cls, first).IsOk());
  host::SetAllocatorFaults({0, 1, nullptr, 0});
  Result<void> failed = ClassInterface::Finalize(cls);
  host::ClearAllocatorFaults();
  EXPECT_TRUE(failed.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
  ASSERT_TRUE(ClassInterface::Finalize(cls).IsOk());
  Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  object.GetValue().Reset();
  ReleaseClass(cls);
}

} // namespace
} // namespace yarbo::testing
