/*
 * Settles which module file a command loads: the operand if one is given, else a path built from
 * the directory of the running executable.
 */
#include "host/tools/module_path.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "host/tools/command_line.h"

namespace yarbo::host {

std::string DefaultModulePath()
{
  char executable[PATH_MAX];
  // One byte is held back because `readlink` does not terminate the text; the 0 below needs that
  // room.
  const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
  if (length <= 0)
    return YARBO_MODULE_PATH_FROM_TOOL;
  executable[length] = 0;
  std::string path(executable);
  // Keeps the last slash: "/b/tools/yarbo-host" becomes "/b/tools/", ready for the relative path
  // to be appended.
  path.erase(path.rfind('/') + 1);
  path += YARBO_MODULE_PATH_FROM_TOOL;
  char resolved[PATH_MAX];
  // `realpath` fails when the file does not exist; the unresolved path is then returned.
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

int ReadModulePathArguments(const char* command, const char* usage, int argc, char** argv, std::FILE* out,
                            std::FILE* err, std::string& path)
{
  CommandLine line(command, argc, argv, err);
  const char* module = nullptr;
  while (line.Next())
    if (!line.TakeHelp() && !line.TakeOperand("MODULE", module))
      line.Reject();
  if (const int status = line.Finish(usage, out); status >= 0)
    return status;
  path = module ? module : DefaultModulePath();
  return -1;
}

} // namespace yarbo::host
