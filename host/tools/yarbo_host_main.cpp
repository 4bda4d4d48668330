// yarbo-host: the command-line host. `yarbo-host [COMMAND] [ARGS...]`; without a command it
// shows the module (`show`), given as a path with a '/' or a name ending in ".so"; any other
// first word is a usage error. Add a command with a row in `kCommands`.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "host/runtime.h"
#include "host/text/console.h"
#include "host/tools/command_line.h"
#include "host/tools/config_command.h"
#include "host/tools/noise_command.h"
#include "host/tools/nvtx_command.h"
#include "host/tools/project_command.h"
#include "host/tools/show_command.h"
#include "host/tools/spec_command.h"
#include "host/tools/texture_command.h"
#include "host/tools/tool_commands.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {
namespace {

int RunConfig(int argc, char** argv)
{
  return RunConfigCommand(argc, argv);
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
  {"project", "METHOD ARGUMENTS... [--init SIX_VALUES]", RunProjectCommand},
  {"nvtx", "[--ranges N] [--thread-name NAME] [--library-folder DIR]", RunNvtxCommand},
  {"spec", "[--flags N] [--data HEX | --data-file FILE]", RunSpecCommand},
  {"config", "[MODULE]", RunConfig},
};

const ToolCommand* FindCommand(const char* name)
{
  for (const ToolCommand& command : kCommands)
    if (std::strcmp(command._name, name) == 0)
      return &command;
  return nullptr;
}

// A first word that names a module rather than a mistyped command: a path with a '/' or a
// file name ending in ".so".
bool IsModulePath(std::string_view word)
{
  return word.find('/') != std::string_view::npos || (word.size() > 3 && word.ends_with(".so"));
}

void PrintUsage()
{
  for (const ToolCommand& command : kCommands)
    std::printf("usage: yarbo-host %s %s\n", command._name, command._usage);
}

int RunTool(int argc, char** argv)
{
  StartHostRuntime();
  // Diagnostic lines stay out of what the commands print; `nvtx` shows them again.
  SetOutputMask(yarbo::OUTPUT_WARNING | yarbo::OUTPUT_CRITICAL);
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
  {
    PrintUsage();
    return 0;
  }
  if (argc > 1)
    if (const ToolCommand* command = FindCommand(argv[1]))
      return command->_run(argc - 1, argv + 1);
  // `yarbo-host [MODULE]`: the default command, with the tool's own name in argv[0].
  if (CommandLine line(nullptr, argc, argv, stderr); line.Next() && !IsModulePath(line.Current()))
  {
    if (line.IsOption())
      line.Reject();
    else
      line.UsageError("neither a command nor a module path", line.Current());
    return kUsageStatus;
  }
  return RunShow(argc, argv);
}

} // namespace
} // namespace yarbo::host

// The commands report their own failures; what a library throws past them (a failed allocation
// of a standard container) ends the tool with one error line, exit status 1, not an abort.
int main(int argc, char** argv)
{
  try
  {
    return yarbo::host::RunTool(argc, argv);
  } catch (const std::bad_alloc&)
  {
    std::fputs("yarbo-host: out of memory\n", stderr);
  } catch (const std::exception& exception)
  {
    std::fprintf(stderr, "yarbo-host: %s\n", exception.what());
  } catch (...)
  {
    std::fputs("yarbo-host: an unknown exception ended the command\n", stderr);
  }
  return yarbo::host::kFailureStatus;
}
