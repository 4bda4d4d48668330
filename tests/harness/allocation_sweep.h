// Sweeps an operation through every allocation it makes: run it with allocation 1 failing,
// then 2, 3, ... until a run completes without hitting an injected fault. After each run the
// check sees whether the run hit a fault; the sweep then clears the thread's current error and
// asserts that no block leaked.
//
//   SweepAllocations([&] { return Build(out); },
//                    [&](const Result<void>& r, bool failed) { ... expectations ... });
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "host/memory/allocator.h"
#include "yarbo/system_interface.h"

namespace yarbo::testing {

// `run` performs the operation and must release everything it made that is not checked;
// `check(faulted)` checks the caller's data after each run. Returns the number of runs.
inline int SweepAllocations(const std::function<void()>& run, const std::function<void(bool faulted)>& check,
                            int limit = 10000)
{
  int n = 1;
  for (; n <= limit; ++n)
  {
    SCOPED_TRACE(::testing::Message() << "allocation " << n << " fails");
    // An earlier error held as the thread's current error is not part of the operation either.
    SystemInterface::SetCurrentError(Error());
    const Int before = host::GetLiveBlockCount();
    host::SetAllocatorFaults({n, 0, nullptr, 0});
    run();
    const bool faulted = host::GetFailedAllocationCount() > 0;
    host::ClearAllocatorFaults();
    check(faulted);
    // The thread's current error is the host's, not a leak of the operation.
    SystemInterface::SetCurrentError(Error());
    EXPECT_EQ(host::GetLiveBlockCount(), before) << "blocks leaked";
    if (!faulted)
      break;
  }
  EXPECT_LE(n, limit) << "the operation never completed";
  return n;
}

} // namespace yarbo::testing
