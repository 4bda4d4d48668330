/*
 * Loads a module, prints what its export record and the host's registries hold, unloads it and
 * turns the change in live blocks into the exit status. Two counts frame the module's stay, one
 * before loading and one after unloading, so blocks that were live beforehand are not blamed on
 * it.
 */
#include "host/tools/show_command.h"

#include <string>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/runtime.h"
#include "host/tools/command_line.h"
#include "host/tools/module_path.h"
#include "host/tools/module_report.h"

namespace yarbo::host {
namespace {

constexpr const char* kUsage =
  "usage: yarbo-host [show] [MODULE]\n"
  "Loads and activates MODULE (default: the build tree's module), prints its chain of records and the host's\n"
  "registries, unloads it and reports the blocks still live.\n";

} // namespace

int RunShowCommand(int argc, char** argv, std::FILE* out, std::FILE* err)
{
  std::string path;
  if (const int status = ReadModulePathArguments("show", kUsage, argc, argv, out, err, path); status >= 0)
    return status;
  // This baseline has to precede LoadModule: 40 blocks before and 42 after the unload print "live
  // blocks 2" and give status 1.
  const Int before = CountLiveBlocksWithFreshRegistries();
  Result<LoadedModule*> loaded = LoadModule(path.c_str());
  if (!loaded.IsOk())
    return ReportError(err, nullptr, loaded.GetError(), {path});
  std::fprintf(out, "module %s\n", Printable(path).c_str());
  PrintChain(out, GetExportRecord(*loaded.GetValue()));
  PrintInterfaces(out, GetExportRecord(*loaded.GetValue()));
  PrintRegistries(out);
  UnloadModule(loaded.GetValue());
  std::fprintf(out, "unloaded\n");
  const Int live = CountLiveBlocksWithFreshRegistries() - before;
  std::fprintf(out, "live blocks %lld\n", static_cast<long long>(live));
  std::fflush(out);
  return live == 0 ? 0 : 1;
}

int RunShowCommand(int argc, char** argv)
{
  return RunShowCommand(argc, argv, stdout, stderr);
}

} // namespace yarbo::host
