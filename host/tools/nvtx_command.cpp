/*
 * Exercises the host's performance monitor with the module loaded and shows which back end and
 * libraries came with it. RunNvtxCommand sets the output mask and the search folder, loads the
 * module, names the thread, lets RunRanges open and close the ranges, and unloads. The settings
 * must come first, because activating the module is what starts the back end and its search for a
 * library.
 */
#include "host/tools/nvtx_command.h"

#include <cstdio>
#include <string>

#include "host/loader/loader.h"
#include "host/platform/dll_interface.h"
#include "host/platform/performance_monitor.h"
#include "host/text/console.h"
#include "host/text/text.h"
#include "host/tools/command_line.h"
#include "host/tools/module_path.h"

namespace yarbo::host {
namespace {

constexpr const char* kUsage =
  "usage: yarbo-host nvtx [options]\n"
  "Loads the module, whose NVTX back end loads libnvToolsExt.so.1 or else libnvtx3interop.so.1 (the CUDA\n"
  "toolkit's) as the system's library search finds them, names this thread and opens and closes ranges\n"
  "through the host's performance monitor. Shows the back end's lines and the library it loaded.\n"
  "  --ranges N            ranges to open and close, one after the other (default 1)\n"
  "  --thread-name NAME    the name given to this thread (default \"yarbo-host\")\n"
  "  --library-folder DIR  look for the library in DIR only\n";

struct Options
{
  Int ranges = 1;
  const char* threadName = "yarbo-host";
  // Stays null without --library-folder, which leaves the search to the system.
  const char* libraryFolder = nullptr;
};

// -1 when the command goes on, else its exit status: 0 after the usage went to stdout for --help,
// `kUsageStatus` after a usage error went to stderr.
int ReadOptions(int argc, char** argv, Options& options)
{
  CommandLine line("nvtx", argc, argv, stderr);
  while (line.Next())
    if (!line.TakeHelp() && !line.Take("--ranges", options.ranges, 0, 1000000) &&
        !line.Take("--thread-name", options.threadName) &&
        !line.TakePath("--library-folder", "DIR", options.libraryFolder))
      line.Reject();
  // No operand is required, so Finish's result is already the answer: negative to go on, else the
  // exit status.
  return line.Finish(kUsage, stdout);
}

void RunRanges(Int count)
{
  // Each range is closed and released before the next is created, so they follow one another and
  // never nest. A count of 3 gives "yarbo-host range 1" to "yarbo-host range 3"; a count of 0
  // gives none.
  for (Int i = 1; i <= count; ++i)
  {
    PerformanceEvent* event = PerformanceMonitor::CreateEvent(StringFromUtf8("yarbo-host range " + std::to_string(i)));
    PerformanceMonitor::EventBegin(event);
    PerformanceMonitor::EventEnd(event);
    PerformanceMonitor::EventRelease(event);
  }
}

} // namespace

int RunNvtxCommand(int argc, char** argv)
{
  Options options;
  if (const int status = ReadOptions(argc, argv, options); status >= 0)
    return status;
  SetOutputMask(OUTPUT_DIAGNOSTIC | OUTPUT_WARNING | OUTPUT_CRITICAL);
  SetLibrarySearchFolder(options.libraryFolder);
  const std::string path = DefaultModulePath();
  Result<LoadedModule*> loaded = LoadModule(path.c_str());
  if (!loaded.IsOk())
    return ReportError(stderr, "nvtx", loaded.GetError(), {path});
  // Null means that no monitor was initialized. The command then reports a failure but still goes
  // on to unload the module.
  const char* monitor = PerformanceMonitor::GetImplementationName();
  if (monitor)
  {
    std::printf("performance monitor %s\n", monitor);
    for (const std::string& library : GetLoadedLibraryPaths())
      std::printf("library %s\n", Printable(library).c_str());
    PerformanceMonitor::ThreadSetName(StringFromUtf8(options.threadName));
    std::printf("thread named %s\n", Printable(options.threadName).c_str());
    RunRanges(options.ranges);
    std::printf("ranges %lld opened and closed\n", static_cast<long long>(options.ranges));
  }
  else
    ReportFailure(stderr, "nvtx", "no performance monitor was initialized");
  std::fflush(stdout);
  UnloadModule(loaded.GetValue());
  std::printf("unloaded\n");
  // After the unload the pointer is tested for null but not read, since the name it points to may
  // have gone with the module.
  return monitor ? 0 : kFailureStatus;
}

} // namespace yarbo::host
