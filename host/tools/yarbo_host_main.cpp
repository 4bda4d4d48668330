// yarbo-host: the command-line host. Starts the host runtime, loads the module, shows what it
// publishes and unloads it again.
#include <cstdio>
#include <cstring>

#include "host/allocator.h"
#include "host/runtime.h"
#include "host/tools/config_command.h"

int main(int argc, char** argv)
{
  yarbo::host::StartHostRuntime();
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
  {
    std::printf("usage: yarbo-host [MODULE]\n       yarbo-host config\n");
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "config") == 0)
    return yarbo::host::RunConfigCommand();
  std::printf("host started\n");
  const yarbo::Int live = yarbo::host::ReportLiveBlocks();
  std::printf("live blocks: %lld\n", static_cast<long long>(live));
  return live == 0 ? 0 : 1;
}
