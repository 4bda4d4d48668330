// yarbo-host: the command-line host. `yarbo-host [COMMAND] [ARGS...]`; without a command it
// shows the module (`show`). Add a command with a row in `kCommands`.
#include <cstdio>
#include <cstring>

#include "host/runtime.h"
#include "host/tools/config_command.h"
#include "host/tools/noise_command.h"
#include "host/tools/show_command.h"
#include "host/tools/spec_command.h"
#include "host/tools/texture_command.h"
#include "host/tools/tool_commands.h"

namespace yarbo::host {
namespace {

int RunConfig(int, char**)
{
  return RunConfigCommand();
}

int RunNoise(int argc, char** argv)
{
  return RunNoiseCommand(argc, argv);
}

int RunShow(int argc, char** argv)
{
  return RunShowCommand(argc, argv);
}

const ToolCommand kCommands[] = {
  {"show", "[MODULE]", RunShow},
  {"noise", "IDENTIFIER [--flags N] [--class r18_compatibility|future_version] [--data-mode N] ...", RunNoise},
  {"texture", "--out FILE [--class ...] [--width TEXELS] ...", RunTextureCommand},
  {"config", "", RunConfig},
  {"spec", "[--flags N] [--data HEX | --data-file FILE]", RunSpecCommand},
};

const ToolCommand* FindCommand(const char* name)
{
  for (const ToolCommand& command : kCommands)
    if (std::strcmp(command._name, name) == 0)
      return &command;
  return nullptr;
}

void PrintUsage()
{
  for (const ToolCommand& command : kCommands)
    std::printf("usage: yarbo-host %s %s\n", command._name, command._usage);
}

} // namespace
} // namespace yarbo::host

int main(int argc, char** argv)
{
  using namespace yarbo::host;
  StartHostRuntime();
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
  {
    PrintUsage();
    return 0;
  }
  if (argc > 1)
    if (const ToolCommand* command = FindCommand(argv[1]))
      return command->_run(argc - 1, argv + 1);
  // `yarbo-host [MODULE]`: the default command, with the tool's own name in argv[0].
  return RunShow(argc, argv);
}
