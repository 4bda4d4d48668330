// `PerformanceMonitorInterface` ("net.yarbo.interface.performancemonitor"): the static
// interface through which an application reports the names of its threads and named time
// ranges to a profiler. A module publishes an implementation (see yarbo/static_interface.h);
// the host forwards to the one that initialized.
//
// Every method may be called from any thread. An event is the implementation's handle of one
// named range: `CreateEvent` gives it out (null when it cannot be made), `EventBegin` and
// `EventEnd` open and close the range on the calling thread, and `EventRelease` gives it back
// and sets the caller's handle to null. Every method accepts a null event and does nothing.
#pragma once

#include "yarbo/static_interface.h"
#include "yarbo/string_encoding.h"
#include "yarbo/text.h"

namespace yarbo {

// An implementation's event; only the implementation knows what it holds.
struct PerformanceEvent;

// `SamplingStart`, `SamplingPause`: start and pause the profiler's sampling of the process.
// `ThreadIgnore`: leave the calling thread out of sampling. `SpinLockPrepare`,
// `SpinLockAcquired`, `SpinLockRelease`, `SpinLockCancel`: the steps of taking a spin lock
// (by its address), for profilers that show contention.
#define YARBO_PERFORMANCE_MONITOR_METHODS(M)                                                                           \
  M(void, SamplingStart, SamplingStart, ())                                                                            \
  M(void, SamplingPause, SamplingPause, ())                                                                            \
  M(void, ThreadSetNameChars, ThreadSetName, (const char* name))                                                       \
  M(void, ThreadSetName, ThreadSetName, (const String& name))                                                          \
  M(void, ThreadIgnore, ThreadIgnore, ())                                                                              \
  M(PerformanceEvent*, CreateEvent, CreateEvent, (const String& name))                                                 \
  M(void, EventRelease, EventRelease, (PerformanceEvent * &event))                                                     \
  M(void, EventBegin, EventBegin, (PerformanceEvent * event))                                                          \
  M(void, EventEnd, EventEnd, (PerformanceEvent * event))                                                              \
  M(void, SpinLockPrepare, SpinLockPrepare, (const void* lock))                                                        \
  M(void, SpinLockRelease, SpinLockRelease, (const void* lock))                                                        \
  M(void, SpinLockAcquired, SpinLockAcquired, (const void* lock))                                                      \
  M(void, SpinLockCancel, SpinLockCancel, (const void* lock))

YARBO_STATIC_INTERFACE(PerformanceMonitorInterface, "net.yarbo.interface.performancemonitor",
                       YARBO_PERFORMANCE_MONITOR_METHODS)

static_assert(PerformanceMonitorInterface::kSlotCount == 13);

// The declaration of the interface (kind 1) and of the 8-bit string encoding that
// implementations convert names with (kind 4), filled by the framework's `register` file.
extern InterfaceDeclaration g_PerformanceMonitorInterfaceDeclaration;
extern DeclarationRecord g_PerformanceMonitorBit8EncodingDeclaration;

} // namespace yarbo
