#include "host/tools/nvtx_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/platform/library.h"
#include "host/platform/performance_monitor.h"
#include "host/text/console.h"
#include "host/text/text.h"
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
  long ranges = 1;
  const char* threadName = "yarbo-host";
  const char* libraryFolder = nullptr;
};

int UsageError(const char* what, const char* value)
{
  std::fprintf(stderr, "yarbo-host nvtx: %s: %s\n(see yarbo-host nvtx --help)\n", what, value);
  return 2;
}

// 0 when parsed, else the exit status of the usage error already reported; -1 for --help.
int ParseOptions(int argc, char** argv, Options& options)
{
  for (int i = 1; i < argc; ++i)
  {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h")
      return -1;
    if (arg != "--ranges" && arg != "--thread-name" && arg != "--library-folder")
      return UsageError("unknown argument", argv[i]);
    if (i + 1 >= argc)
      return UsageError("missing value of", argv[i]);
    const char* value = argv[++i];
    if (arg == "--ranges")
    {
      errno = 0;
      char* stop = nullptr;
      options.ranges = std::strtol(value, &stop, 10);
      if (*value == 0 || *stop != 0 || errno != 0 || options.ranges < 0 || options.ranges > 1000000)
        return UsageError("--ranges needs a count from 0 to 1000000", value);
    }
    else if (arg == "--thread-name")
      options.threadName = value;
    else
      options.libraryFolder = value;
  }
  return 0;
}

void RunRanges(long count)
{
  for (long i = 1; i <= count; ++i)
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
  if (const int parsed = ParseOptions(argc, argv, options); parsed != 0)
  {
    if (parsed < 0)
      std::fputs(kUsage, stdout);
    return parsed < 0 ? 0 : parsed;
  }
  SetOutputMask(OUTPUT_DIAGNOSTIC | OUTPUT_WARNING | OUTPUT_CRITICAL);
  SetLibrarySearchFolder(options.libraryFolder);
  const std::string path = DefaultModulePath();
  Result<LoadedModule*> loaded = LoadModule(path.c_str());
  if (!loaded.IsOk())
  {
    std::string storage;
    std::fprintf(stderr, "yarbo-host nvtx: %s\n", std::string(ErrorMessageView(loaded.GetError(), storage)).c_str());
    return 1;
  }
  const char* monitor = PerformanceMonitor::GetImplementationName();
  if (monitor)
  {
    std::printf("performance monitor %s\n", monitor);
    for (const std::string& library : GetLoadedLibraryPaths())
      std::printf("library %s\n", library.c_str());
    PerformanceMonitor::ThreadSetName(StringFromUtf8(options.threadName));
    std::printf("thread named %s\n", options.threadName);
    RunRanges(options.ranges);
    std::printf("ranges %ld opened and closed\n", options.ranges);
  }
  else
    std::fprintf(stderr, "yarbo-host nvtx: no performance monitor was initialized\n");
  std::fflush(stdout);
  UnloadModule(loaded.GetValue());
  std::printf("unloaded\n");
  return monitor ? 0 : 1;
}

} // namespace yarbo::host
