// A process's first activation of the module under every allocation failure it can meet, each
// step in a child process of a host that never activated a module: the first growth of the
// registries and interface tables is failed too. After each step the module is refused with
// an out-of-memory error or activated (a definition that cannot start stays unstarted) and
// then unloaded; either way no module, no registry entry, no interface declaration, no
// configuration table and no block stays behind, and a refused module loads again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/loader/configuration.h"
#include "host/objects/interfaces.h"
#include "host/registry/registries.h"
#include "host/tools/show_command.h"
#include "tests/harness/child_process_sweep.h"
#include "tests/harness/live_blocks.h"
#include "tests/harness/tool_process.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo::testing {
namespace {

// What a module's activation adds to the host and its unload must take back.
struct HostState
{
  std::vector<Int> _entries; // of each registry
  Int _configurationTables = 0;
  Bool _noiseInterfaceDeclared = false;
  Int _modules = 0;
  Int _liveBlocks = 0;

  // Registries that a module defined stay with the host, empty; the blocks are counted with the
  // host's registries as at start.
  static HostState Take()
  {
    HostState state;
    SystemInterface::SetCurrentError(Error());
    for (Int i = 0; i < host::GetRegistryCount(); ++i)
      state._entries.push_back(host::GetEntryCount(host::GetRegistryAt(i)));
    Int table = -1;
    for (const host::ConfigurationEntry& entry : host::ListConfiguration())
      state._configurationTables += entry._table != table ? 1 : 0, table = entry._table;
    state._noiseInterfaceDeclared = host::FindInterfaceDeclaration(KaleidonNoiseInterface::kId) != nullptr;
    state._modules = host::GetLoadedModuleCount();
    state._liveBlocks = LiveBlocksWithFreshRegistries();
    return state;
  }

  // What differs from `before`, one line each.
  std::string Differences(const HostState& before) const
  {
    std::ostringstream wrong;
    for (std::size_t i = 0; i < _entries.size(); ++i)
    {
      const Int expected = i < before._entries.size() ? before._entries[i] : 0;
      if (_entries[i] != expected)
        wrong << "registry " << i << " holds " << _entries[i] << " entries, not " << expected << "\n";
    }
    if (_configurationTables != before._configurationTables)
      wrong << _configurationTables << " configuration tables, not " << before._configurationTables << "\n";
    if (_noiseInterfaceDeclared != before._noiseInterfaceDeclared)
      wrong << "the noise interface declaration stayed\n";
    if (_modules != before._modules)
      wrong << _modules << " modules stayed loaded\n";
    if (_liveBlocks != before._liveBlocks)
      wrong << _liveBlocks - before._liveBlocks << " blocks leaked\n";
    return wrong.str();
  }
};

class FirstActivationSweep : public ::testing::TestWithParam<FaultMode>
{
};

TEST_P(FirstActivationSweep, RefusesWithOutOfMemoryOrActivatesAndLeavesNothingAfterUnload)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  const HostState before = HostState::Take();
  ASSERT_EQ(before._modules, 0);
  host::LoadedModule* module = nullptr;
  Error refusal;
  const int steps = SweepAllocationsInChildProcesses(
    GetParam(),
    [&] {
      Result<host::LoadedModule*> loaded = host::LoadModule(YARBO_TEST_MODULE);
      if (loaded.IsOk())
        module = loaded.GetValue();
      else
        refusal = loaded.GetError();
    },
    [&](bool faulted) {
      std::string wrong;
      if (!module && !refusal.Is(GetHostErrorClassId(HostError::OutOfMemory)))
        wrong += "refused with " + ErrorText(refusal) + "\n";
      if (!module && !faulted)
        wrong += "refused without a fault\n";
#ifndef YARBO_SANITIZED // a sanitizer build keeps an unloaded module mapped: it loads once
      // A refusal leaves nothing that keeps the module from loading again.
      if (!module)
      {
        Result<host::LoadedModule*> again = host::LoadModule(YARBO_TEST_MODULE);
        if (again.IsOk())
          module = again.GetValue();
        else
          wrong += "after the refusal, refused again with " + ErrorText(again.GetError()) + "\n";
      }
#endif
      host::UnloadModule(module);
      refusal = Error();
      return wrong + HostState::Take().Differences(before);
    });
  // A first activation makes some 90 allocations, among them the growth of the host's tables.
  EXPECT_GT(steps, 80);
}

// `yarbo-host show` in the same state: every refusal is reported with something to read (an
// out-of-memory error has no message, so its class identifier), on one line.
TEST_P(FirstActivationSweep, TheShowCommandReportsEveryRefusalWithItsMessageOrClass)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  std::string command = "show";
  std::string path = YARBO_TEST_MODULE;
  char* argv[] = {command.data(), path.data(), nullptr};
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
  int status = -1;
  SweepAllocationsInChildProcesses(
    GetParam(),
    [&] {
      out = std::tmpfile();
      err = std::tmpfile();
      status = host::RunShowCommand(2, argv, out, err);
    },
    [&](bool) {
      (void)ReadWhole(out);
      const std::string error = ReadWhole(err);
      std::string wrong;
      if (status != 0 && status != 1)
        wrong += "status " + std::to_string(status) + "\n";
      const std::string prefix = "yarbo-host: ";
      if (!error.empty() &&
          (!error.starts_with(prefix) || error.size() <= prefix.size() + 1 || error.find('\n') != error.size() - 1))
        wrong += "the error reads \"" + error + "\"\n";
      return wrong;
    });
}

INSTANTIATE_TEST_SUITE_P(BothModes, FirstActivationSweep,
                         ::testing::Values(FaultMode::kFailNth, FaultMode::kFailFromNth),
                         [](const ::testing::TestParamInfo<FaultMode>& info) {
                           return info.param == FaultMode::kFailNth ? "FailNth" : "FailFromNth";
                         });

} // namespace
} // namespace yarbo::testing
