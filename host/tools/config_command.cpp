/*
 * Loads a module, prints the configuration variables that ListConfiguration gives while the module
 * is active, and unloads it. RunConfigCommand settles the path first, then hands the listing to
 * PrintConfiguration; the short overload supplies the standard streams.
 */
#include "host/tools/config_command.h"

#include <string>

#include "host/loader/configuration.h"
#include "host/loader/loader.h"
#include "host/tools/command_line.h"
#include "host/tools/module_path.h"

namespace yarbo::host {
namespace {

constexpr const char* kUsage =
  "usage: yarbo-host config [MODULE]\n"
  "Loads and activates MODULE (default: the build tree's module), lists the configuration variables of the\n"
  "host and then of the module, under the binary that registered each table, and unloads it.\n";

void PrintConfiguration(std::FILE* out)
{
  Int table = -1;
  for (const ConfigurationEntry& entry : ListConfiguration())
  {
    // A heading is printed when the table number changes, so the entries of a table must come next
    // to each other. Tables 0, 0, 1 give two headings; 0, 1, 0 would give three.
    if (entry._table != table)
    {
      table = entry._table;
      std::fprintf(out, "configuration of %s:\n", Printable(entry._binary).c_str());
    }
    std::fprintf(out, "  %s = %lld  (%s)\n", Printable(entry._name).c_str(), static_cast<long long>(entry._value),
                 Printable(entry._help).c_str());
  }
}

} // namespace

int RunConfigCommand(int argc, char** argv, std::FILE* out, std::FILE* err)
{
  std::string path;
  if (const int status = ReadModulePathArguments("config", kUsage, argc, argv, out, err, path); status >= 0)
    return status;
  Result<LoadedModule*> loaded = LoadModule(path.c_str());
  if (!loaded.IsOk())
    return ReportError(err, "config", loaded.GetError(), {path});
  std::fprintf(out, "module %s\n", Printable(path).c_str());
  PrintConfiguration(out);
  // The listing comes before this call, since the module's own table is listed while the module is
  // loaded.
  UnloadModule(loaded.GetValue());
  std::fprintf(out, "unloaded\n");
  std::fflush(out);
  return 0;
}

int RunConfigCommand(int argc, char** argv)
{
  return RunConfigCommand(argc, argv, stdout, stderr);
}

} // namespace yarbo::host
