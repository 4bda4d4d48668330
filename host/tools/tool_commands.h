// The commands of `yarbo-host`. Each lives in a file of its own; `yarbo-host COMMAND ARGS...`
// runs it with argv[0] set to the command's name. Without a command, or with a module path in
// its place, the tool runs `show`. A command reads its arguments with `CommandLine`
// (command_line.h): usage errors name the argument at fault and exit with status 2.
#pragma once

namespace yarbo::host {

struct ToolCommand
{
  const char* _name;
  const char* _usage; // the arguments after the name
  int (*_run)(int argc, char** argv);
};

} // namespace yarbo::host
