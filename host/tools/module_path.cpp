#include "host/tools/module_path.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace yarbo::host {

std::string DefaultModulePath()
{
  char executable[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
  if (length <= 0)
    return YARBO_MODULE_PATH_FROM_TOOL;
  executable[length] = 0;
  std::string path(executable);
  path.erase(path.rfind('/') + 1);
  path += YARBO_MODULE_PATH_FROM_TOOL;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace yarbo::host
