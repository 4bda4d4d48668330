/*
 * Formats diagnostic lines and sends them either to standard output or to a capture string. Output
 * drops masked levels first, then formats on its own stack, and takes the mutex just for the sink,
 * which the capture functions share. The mask and the pretended debugger state are atomics, read
 * without that mutex.
 */
#include "host/text/console.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "yarbo/diagnostics_format.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {
namespace {

std::mutex g_mutex;
std::atomic<UInt32> g_mask{7};
Bool g_capturing = false;
std::string g_captured;
std::atomic<int> g_pretendDebugger{-1};
std::atomic<Int> g_breaks{0};

} // namespace

void Output(UInt32 flags, const char* text, Int line, const char* file)
{
  // A line without a level is a diagnostic.
  const UInt32 level = (flags & 7) ? (flags & 7) : OUTPUT_DIAGNOSTIC;
  if ((level & g_mask.load()) == 0)
    return;
  char buffer[kDiagnosticLineCapacity];
  FormatDiagnosticLine(buffer, sizeof(buffer), flags, text, line, file, IsDebuggerAttached());
  std::lock_guard lock(g_mutex);
  if (g_capturing)
  {
    g_captured += buffer;
    return;
  }
  std::fputs(buffer, stdout);
  std::fflush(stdout);
}

void SetOutputMask(UInt32 mask)
{
  g_mask = mask & 7;
}

UInt32 GetOutputMask()
{
  return g_mask;
}

Bool IsDebuggerAttached()
{
  // Loaded once, so both tests below see the same value.
  const int pretend = g_pretendDebugger.load();
  return pretend >= 0 ? pretend != 0 : IsTracerAttached();
}

void DebugBreak()
{
  ++g_breaks;
  if (g_pretendDebugger.load() < 0)
    std::raise(SIGTRAP);
}

void StartConsoleCapture()
{
  std::lock_guard lock(g_mutex);
  g_capturing = true;
  // StopConsoleCapture moves the text out and leaves the string with unspecified content, so it is
  // emptied here.
  g_captured.clear();
}

std::string StopConsoleCapture()
{
  std::lock_guard lock(g_mutex);
  g_capturing = false;
  return std::move(g_captured);
}

void SetDebuggerAttachedForTesting(int attached)
{
  g_pretendDebugger = attached;
  g_breaks = 0;
}

Int GetDebugBreakCount()
{
  return g_breaks;
}

} // namespace yarbo::host
