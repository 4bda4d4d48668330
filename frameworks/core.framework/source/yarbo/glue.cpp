// Core glue compiled into every binary: releases, the success step, diagnostics before and
// after the host is up, and the unresolved-interface report.
#include <csignal>
#include <cstdio>

#include "yarbo/class_interface.h"
#include "yarbo/config.h"
#include "yarbo/cpu_features.h"
#include "yarbo/diagnostics.h"
#include "yarbo/diagnostics_format.h"
#include "yarbo/machine_info_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/unresolved.h"

namespace yarbo {

// The references below bind to entries by position, so inserting or reordering entries here means
// changing their indices too.
ConfigVariable g_configuration[] = {
  {"g_enableDebugBreak", 1, "enable debug breaks (when debugger is attached)"},
  {"g_enableParallelFor", 1, "enable parallel execution of all ParallelFor loops"},
};
const Int g_configurationCount = sizeof(g_configuration) / sizeof(g_configuration[0]);
static_assert(sizeof(g_configuration) / sizeof(g_configuration[0]) <= kMaxConfigVariables);
ConfigVariable& g_enableDebugBreak = g_configuration[0];
ConfigVariable& g_enableParallelFor = g_configuration[1];

Result<void> RegisterBinaryConfiguration()
{
  return SystemInterface::RegisterConfiguration(g_configuration, g_configurationCount);
}

Bool g_cpuSupportsSse42 = false;

// A failed query counts as no support and still returns success, so code that reads the flag takes
// the path without SSE4.2.
Result<void> ReadCpuFeatures()
{
  const Result<Bool> sse42 = MachineInfoInterface::GetBoolValue(kMachineInfoSupportsSse42);
  g_cpuSupportsSse42 = sse42.IsOk() && sse42.GetValue();
  return Ok();
}

// Null is accepted. The block is freed only when `DropReference` reports that the last reference
// is gone.
void ReleaseBlock(const void* payload)
{
  if (payload && DropReference(payload))
    SystemInterface::Free(const_cast<void*>(payload));
}

// Counts like `ReleaseBlock`, but the last reference goes to the class interface, which destroys
// the object instead of merely freeing its memory.
void ReleaseObject(const ObjectHeader* object)
{
  if (object && DropReference(object))
    ClassInterface::DestroyObject(const_cast<ObjectHeader*>(object));
}

Result<void> SetResultOk(void*)
{
  return Ok();
}

void DiagnosticOutput(UInt32 flags, const char* text, Int line, const char* file)
{
  // Tests the very slot that is about to be called, since calling a stub would report an
  // unresolved method and lead back here.
  if (IsHostSlotResolved(SystemInterface::kId, &g_SystemInterface.Output))
  {
    SystemInterface::Output(flags, text, line, file);
    return;
  }
  // Before the host is up: all three levels, to standard output and the debugger's output.
  char buffer[kDiagnosticLineCapacity];
  // Asked once, so that the line's layout and the extra copy to standard error agree.
  const Bool debugger = IsTracerAttached();
  FormatDiagnosticLine(buffer, sizeof(buffer), flags, text, line, file, debugger);
  std::fputs(buffer, stdout);
  // Flushed at once because `ReportStop` may raise a trap right after this line.
  std::fflush(stdout);
  if (debugger)
    std::fputs(buffer, stderr);
}

void ReportStop(const SourceLocation& location)
{
  DiagnosticOutput(OUTPUT_CRITICAL | OUTPUT_HEADER, "Stop", location._line, location._file);
  // A value of 0 or less keeps the printed report but skips the break.
  if (g_enableDebugBreak._value <= 0)
    return;
  // Without a host the glue asks the system itself, so that a report never recurses into a stub.
  const Bool hosted = IsHostSlotResolved(SystemInterface::kId, &g_SystemInterface.IsDebuggerAttached);
  if (hosted ? SystemInterface::IsDebuggerAttached() : IsTracerAttached())
  {
    // Checked separately from the slot above, as each method has its own stub; `SIGTRAP` stands in
    // when this one is unresolved.
    if (IsHostSlotResolved(SystemInterface::kId, &g_SystemInterface.DebugBreak))
      SystemInterface::DebugBreak();
    else
      std::raise(SIGTRAP);
  }
}

void ReportUnresolvedMethod(const char* interfaceName, const char* methodName)
{
  // Longer names are cut to fit these 256 bytes, terminator included.
  char text[256];
  std::snprintf(text, sizeof(text), "Method invocation of unresolvable interface %s::%s", interfaceName, methodName);
  DiagnosticOutput(OUTPUT_CRITICAL, text, 0, nullptr);
  YARBO_STOP();
}

namespace {
constexpr ClassHead kUnresolvedClass = {MakeId("net.yarbo.error.unresolved"), 0};

struct StaticErrorObject
{
  ObjectHeader _header;
  ErrorData _data;
};
// Lives in static storage with a permanent count, so handing it out needs no allocation. Its
// location is this definition, not the place of the failing call.
StaticBlock<StaticErrorObject> g_unresolvedError = {0, kPermanentCount, {{&kUnresolvedClass, 0}, {YARBO_HERE, {}}}};
} // namespace

Error GetUnresolvedError()
{
  return Error(ObjectRef::Share(&g_unresolvedError._value._header));
}

Error MakeUnresolvedError(const SourceLocation& caller)
{
  // Creating an error needs the host's `CreateError`. While that is still a stub, the shared
  // static error is returned and `caller` is dropped; afterwards the new error carries the
  // caller's location.
  if (!IsHostSlotResolved(SystemInterface::kId, &g_SystemInterface.CreateError))
    return GetUnresolvedError();
  return MakeError(HostError::Unresolved, caller);
}

} // namespace yarbo
