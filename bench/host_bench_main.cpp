// The main of every benchmark: the host runtime is up before any benchmark runs.
#include <benchmark/benchmark.h>

#include "host/memory/allocator.h"
#include "host/runtime.h"

int main(int argc, char** argv)
{
  yarbo::host::StartHostRuntime();
  // A production host keeps counts, not a list of every live block.
  yarbo::host::SetLiveBlockTracking(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
