// The host's performance monitor: forwards thread names and named ranges to the first published
// implementation of `PerformanceMonitorInterface` among the active modules (an implementation
// is published once its initialization succeeded). Without one every call does nothing and
// `CreateEvent` gives null. Callable from any thread; the implementation's module must stay
// loaded while a call runs.
//
//   PerformanceEvent* event = PerformanceMonitor::CreateEvent(name);
//   PerformanceMonitor::EventBegin(event);
//   ...
//   PerformanceMonitor::EventEnd(event);
//   PerformanceMonitor::EventRelease(event);
#pragma once

#include "yarbo/performance_monitor_interface.h"

namespace yarbo::host {

class PerformanceMonitor
{
public:
  // The published implementation's name ("PerformanceMonitorNvtxImpl"), or null without one.
  static const char* GetImplementationName();

  static void ThreadSetName(const char* name);
  static void ThreadSetName(const String& name);
  static PerformanceEvent* CreateEvent(const String& name);
  static void EventRelease(PerformanceEvent*& event);
  static void EventBegin(PerformanceEvent* event);
  static void EventEnd(PerformanceEvent* event);
};

} // namespace yarbo::host
