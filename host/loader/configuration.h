// The host's record of the configuration tables that binaries hand it at their
// "configuration" step (`SystemInterface::RegisterConfiguration`).
#pragma once

#include <string>
#include <vector>

#include "yarbo/result.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {

Result<void> RegisterConfiguration(ConfigVariable* variables, Int count);

// Forgets a table; the loader calls it before it unloads the binary that holds the table.
void UnregisterConfiguration(const ConfigVariable* variables);

struct ConfigurationEntry
{
  std::string _name;
  std::string _help;
  Int _value; // read from the binary's variable when listed
  Int _table; // position of its table in registration order
  // The file of the binary whose table holds the variable: the path a module was loaded by,
  // the executable's own for the program's table.
  std::string _binary;
};

// Every recorded variable, tables in registration order, variables in table order.
std::vector<ConfigurationEntry> ListConfiguration();

} // namespace yarbo::host
