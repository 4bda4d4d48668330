/*
 * Forwards each monitoring call to the function table of a published implementation, or does
 * nothing when there is none. The implementation is looked up anew on every call and not cached,
 * so one that appears or goes away later is noticed.
 */
#include "host/platform/performance_monitor.h"

#include "host/loader/implementations.h"

namespace yarbo::host {
namespace {

const PerformanceMonitorInterfaceTable* FindTable()
{
  const ImplementationDefinition* implementation = FindPublishedImplementation(PerformanceMonitorInterface::kId);
  // The cast relies on the identifier: an implementation published under
  // `PerformanceMonitorInterface::kId` must have this table type as its value.
  return implementation ? static_cast<const PerformanceMonitorInterfaceTable*>(implementation->_value) : nullptr;
}

} // namespace

const char* PerformanceMonitor::GetImplementationName()
{
  const ImplementationDefinition* implementation = FindPublishedImplementation(PerformanceMonitorInterface::kId);
  return implementation ? implementation->_name : nullptr;
}

void PerformanceMonitor::ThreadSetName(const char* name)
{
  if (const PerformanceMonitorInterfaceTable* table = FindTable())
    table->ThreadSetNameChars(name);
}

void PerformanceMonitor::ThreadSetName(const String& name)
{
  if (const PerformanceMonitorInterfaceTable* table = FindTable())
    table->ThreadSetName(name);
}

// An event should be used and released while the implementation that made it is still the one
// found, since later calls do not remember where it came from.
PerformanceEvent* PerformanceMonitor::CreateEvent(const String& name)
{
  const PerformanceMonitorInterfaceTable* table = FindTable();
  return table ? table->CreateEvent(name) : nullptr;
}

// The pointer is passed by reference through to the implementation. Without one it stays
// unchanged.
void PerformanceMonitor::EventRelease(PerformanceEvent*& event)
{
  if (const PerformanceMonitorInterfaceTable* table = FindTable())
    table->EventRelease(event);
}

void PerformanceMonitor::EventBegin(PerformanceEvent* event)
{
  if (const PerformanceMonitorInterfaceTable* table = FindTable())
    table->EventBegin(event);
}

void PerformanceMonitor::EventEnd(PerformanceEvent* event)
{
  if (const PerformanceMonitorInterfaceTable* table = FindTable())
    table->EventEnd(event);
}

} // namespace yarbo::host
