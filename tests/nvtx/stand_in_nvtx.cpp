// A stand-in for the NVTX library: exports the three entry points the back end uses and records
// every call with the id of the thread that made it. The tests read the record through the
// functions below the entry points. With NVTX_STAND_IN_REPORT set in the environment it prints
// a count of its calls when it is unloaded. Built with NVTX_STAND_IN_UNLOADABLE, it cannot be
// loaded with its symbols bound at once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#define NVTX_STAND_IN_LIBRARY_ONLY
#include "stand_in_nvtx.h"

namespace {

std::mutex g_mutex;
std::vector<NvtxStandInCall> g_calls;
thread_local int t_depth = 0;

void Record(char kind, std::uint32_t threadId, const char* text, int depth)
{
  NvtxStandInCall call{};
  call._kind = kind;
  call._callerThread = static_cast<std::uint32_t>(gettid());
  call._threadId = threadId;
  call._depth = depth;
  std::snprintf(call._text, sizeof(call._text), "%s", text ? text : "(null)");
  std::lock_guard lock(g_mutex);
  g_calls.push_back(call);
}

struct Report
{
  ~Report()
  {
    if (!std::getenv("NVTX_STAND_IN_REPORT"))
      return;
    int counts[3] = {};
    for (const NvtxStandInCall& call : g_calls)
      ++counts[call._kind == 'N' ? 0 : call._kind == 'P' ? 1 : 2];
    std::printf("stand-in nvtx: %d names, %d pushes, %d pops\n", counts[0], counts[1], counts[2]);
    std::fflush(stdout);
  }
} g_report;

} // namespace

extern "C" {

NVTX_STAND_IN_EXPORT void nvtxNameOsThreadA(std::uint32_t threadId, const char* name)
{
  Record('N', threadId, name, t_depth);
}

NVTX_STAND_IN_EXPORT int nvtxRangePushA(const char* message)
{
  Record('P', 0, message, t_depth);
  return t_depth++;
}

#ifndef NVTX_STAND_IN_WITHOUT_POP
NVTX_STAND_IN_EXPORT int nvtxRangePop()
{
  // A pop without an open range is recorded with depth -1.
  const int depth = t_depth > 0 ? --t_depth : -1;
  Record('O', 0, "", depth);
  return depth;
}
#endif

#ifdef NVTX_STAND_IN_UNLOADABLE
// Needs a function that no library defines, so that loading it with every symbol bound fails.
void nvtxStandInMissingFunction();
NVTX_STAND_IN_EXPORT void nvtxStandInCallMissingFunction()
{
  nvtxStandInMissingFunction();
}
#endif

NVTX_STAND_IN_EXPORT int nvtxStandInCallCount()
{
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_calls.size());
}

NVTX_STAND_IN_EXPORT void nvtxStandInCopyCalls(NvtxStandInCall* calls, int count)
{
  std::lock_guard lock(g_mutex);
  for (int i = 0; i < count && i < static_cast<int>(g_calls.size()); ++i)
    calls[i] = g_calls[static_cast<std::size_t>(i)];
}

NVTX_STAND_IN_EXPORT void nvtxStandInClear()
{
  std::lock_guard lock(g_mutex);
  g_calls.clear();
}

} // extern "C"
