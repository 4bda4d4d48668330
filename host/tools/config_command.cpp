#include "host/tools/config_command.h"

#include <cstdio>

#include "host/loader/configuration.h"

namespace yarbo::host {

int RunConfigCommand()
{
  Int table = -1;
  for (const ConfigurationEntry& entry : ListConfiguration())
  {
    if (entry._table != table)
    {
      table = entry._table;
      std::printf("configuration table %lld:\n", static_cast<long long>(table));
    }
    std::printf("  %s = %lld  (%s)\n", entry._name.c_str(), static_cast<long long>(entry._value), entry._help.c_str());
  }
  return 0;
}

} // namespace yarbo::host
