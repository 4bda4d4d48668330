/*
 * Keeps a process-wide list of the configuration tables that binaries register. Registration
 * checks the whole table, then stores its address, its count and the path of the binary that holds
 * it. The variables stay in that binary and are read afresh on each listing, so a table must
 * remain in memory until it is unregistered. One mutex guards the list.
 */
#include "host/loader/configuration.h"

#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <stdlib.h>

#include "host/errors/errors.h"
#include "host/text/format.h"
#include "host/text/text.h"
#include "yarbo/config.h"

namespace yarbo::host {
namespace {

struct Table
{
  // Borrowed, and also the table's identity when it is registered again or removed.
  ConfigVariable* _variables;
  Int _count;
  std::string _binary;
};

std::mutex g_mutex;
std::vector<Table> g_tables;

// `message` has one '@', which is replaced by `detail`.
Error Refuse(HostError kind, std::string_view message, Int detail)
{
  const FormatArg arg(detail);
  return CreateError(kind, YARBO_HERE, StringFromUtf8(FormatToUtf8(message, &arg, 1)));
}

// The file of the binary that holds `address`: the path a shared object was loaded by, the
// executable's own path for the program; empty when the address lies in none.
std::string BinaryHolding(const void* address)
{
  Dl_info info;
  link_map* map = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
    return {};
  // The loader leaves this name empty for the main program, which is why its path is looked up
  // separately below.
  if (map->l_name && map->l_name[0])
    return map->l_name;
  char path[PATH_MAX];
  // Falls back to the name the loader knows if the link cannot be resolved.
  return realpath("/proc/self/exe", path) ? std::string(path) : std::string(info.dli_fname ? info.dli_fname : "");
}

} // namespace

Result<void> RegisterConfiguration(ConfigVariable* variables, Int count)
{
  if (count < 0 || count > kMaxConfigVariables)
    return Refuse(HostError::IllegalArgument, "a configuration table holds at most 256 variables, not @", count);
  // A null table is accepted when the count is 0. This test must precede the loop, which reads the
  // entries.
  if (!variables && count > 0)
    return Refuse(HostError::NullPtr, "a configuration table of @ variables is null", count);
  for (Int i = 0; i < count; ++i)
    if (!variables[i]._name || !*variables[i]._name)
      return Refuse(HostError::IllegalArgument, "configuration variable @ has no name", i);
  std::lock_guard lock(g_mutex);
  auto known =
    std::find_if(g_tables.begin(), g_tables.end(), [&](const Table& t) { return t._variables == variables; });
  if (known != g_tables.end())
    known->_count = count;
  else
    g_tables.push_back(Table{variables, count, BinaryHolding(variables)});
  return Ok();
}

void UnregisterConfiguration(const ConfigVariable* variables)
{
  std::lock_guard lock(g_mutex);
  // An unknown table is ignored. Later tables move up, so the positions in the next listing shift.
  std::erase_if(g_tables, [&](const Table& t) { return t._variables == variables; });
}

std::vector<ConfigurationEntry> ListConfiguration()
{
  std::lock_guard lock(g_mutex);
  std::vector<ConfigurationEntry> entries;
  for (std::size_t t = 0; t < g_tables.size(); ++t)
    for (Int i = 0; i < g_tables[t]._count; ++i)
    {
      const ConfigVariable& v = g_tables[t]._variables[i];
      // Names and help are copied as strings, so the entries stay valid after the binary is
      // unloaded.
      entries.push_back({v._name, v._help ? v._help : "", v._value, static_cast<Int>(t), g_tables[t]._binary});
    }
  return entries;
}

} // namespace yarbo::host
