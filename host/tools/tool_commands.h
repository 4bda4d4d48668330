// The commands of `yarbo-host`. Each lives in a file of its own; `yarbo-host COMMAND ARGS...`
// runs it with argv[0] set to the command's name. Without a command (or with arguments that
// name none) the tool runs `show`.
#pragma once

namespace yarbo::host {

struct ToolCommand
{
  const char* _name;
  const char* _usage; // the arguments after the name
  int (*_run)(int argc, char** argv);
};

} // namespace yarbo::host
