// The host allocator: every block has a bookkeeping prefix that ends with the count word, so
// the payload starts 16-byte aligned right after it. Blocks start zeroed with one reference.
//
// For tests it injects faults: fail the Nth allocation from now, fail every allocation from
// the Nth on, or fail every allocation made at one source location. Counting starts when the
// faults are set. `GetLiveBlockCount` counts blocks not yet freed.
#pragma once

#include "yarbo/base.h"

namespace yarbo::host {

void* HostAlloc(Int size, const SourceLocation& location);
void* HostRealloc(void* block, Int size, const SourceLocation& location);
void HostFree(void* block);
void HostFreeWithDestructor(void* block, void (*destructor)(void*));

struct AllocatorFaults
{
  Int _failNth = 0;                // fail only the Nth allocation (1-based); 0: off
  Int _failFromNth = 0;            // fail the Nth allocation and every one after it; 0: off
  const char* _failFile = nullptr; // fail every allocation at this file (compared by text) ...
  Int32 _failLine = 0;             // ... and line (0: any line of that file)
};

// Sets the faults and restarts the allocation count; allocations are counted until the faults
// are cleared.
void SetAllocatorFaults(const AllocatorFaults& faults);
void ClearAllocatorFaults();
// Allocations attempted since the faults were last set (failed ones included), up to their clearing.
Int GetAllocationCount();
Int GetFailedAllocationCount();
Int GetLiveBlockCount();
// Whether blocks allocated from now on go on the list of live blocks (on by default). The list
// keeps every tracked block reachable from a static, so that a leak checker at exit does not
// report the blocks the host holds for the life of the process (its registries outlive the
// array that lists them). It costs a lock per allocation; counts are kept either way.
void SetLiveBlockTracking(Bool tracking);

} // namespace yarbo::host
