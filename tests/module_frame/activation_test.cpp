// Activation and unload of a module built by hand in this process: the order of the steps, the
// start and end of definitions, resolution by identifier and kind, and the undoing of a refused
// activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/loader/configuration.h"
#include "host/loader/loader.h"
#include "host/registry/registries.h"
#include "host/text/console.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/definitions.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::testing {
namespace {

// Shared by the callbacks of the module below, which append one line per event. The constructor
// empties it, and a test clears it again before it looks at the unload alone.
std::vector<std::string> g_log;

constexpr Id kRegistryId = MakeId("net.yarbo.test.registry.activation");
constexpr Id kFirstId = MakeId("net.yarbo.test.class.first");
constexpr Id kFailingId = MakeId("net.yarbo.test.class.failing");
constexpr Id kEarlyId = MakeId("net.yarbo.test.class.early");

// A module of one source file, put together the way the record routines and the core glue do.
struct HandMadeModule
{
  // The records hold pointers to one another and into this object, so it must stay at one address
  // while the loader uses it. Copying it would leave the pointers aimed at the source object.
  ExportRecord _export = {};
  ModuleRecord _module = {};
  SourceFileRecord _file = {};
  BinaryGlueRecord _glue = {};
  RegistryDefinition _registry = {};
  DeclarationRecord _registryDeclaration = {};
  StartableDefinition _first = {};
  StartableDefinition _failing = {};
  StartableDefinition _early = {};
  DeclarationRecord _firstDeclaration = {};
  DeclarationRecord _failingDeclaration = {};
  InitStepRecord _configuration = {"configuration", nullptr, nullptr};
  InitStepRecord _cpuid = {"cpuidinit", nullptr, nullptr};
  ConfigVariable _variables[1] = {{"g_handMadeVariable", 1, "a variable of the hand-made module"}};
  // Only the addresses of these two matter: the start callbacks publish them as the values of
  // their definitions.
  int _firstValue = 1;
  int _earlyValue = 2;

  HandMadeModule()
  {
    _export._magic = kExportMagic;
    _export._chain = &_module;
    _module._kind = RECORD_MODULE;
    _module._id = MakeId("net.yarbo.test.handmade");
    _module._export = &_export;
    // Ties the file to its module first, because the definitions and declarations that follow are
    // attached to the file.
    DeclareTranslationUnit(_file, _module, "handmade.cpp", 0);
    Define(_glue, RECORD_VALUE, kBinaryGlueId, _file);
    _glue._configuration = _variables;
    _glue._configurationCount = 1;
    // The callbacks are plain function pointers and can capture nothing, so they reach the module
    // through Current(). It has to be set whenever the loader calls them.
    _glue._initSteps = []() -> const InitStepRecord* { return &Current()->_configuration; };
    _glue._atExitEntries = [](Int& count) -> const AtExitEntry* {
      count = 0;
      return nullptr;
    };
    _glue._runAtExit = [] { g_log.push_back("at exit"); };
    _configuration._run = [] {
      g_log.push_back("configuration");
      return SystemInterface::RegisterConfiguration(Current()->_variables, 1);
    };
    _cpuid._run = [] {
      g_log.push_back("cpuidinit");
      return Current()->_cpuidResult();
    };
    // The steps form a chain that starts at _configuration and ends at the null _next of _cpuid.
    _configuration._next = &_cpuid;
    DefineRegistryRecord(_registry, kRegistryId, _file, []() -> LazyDataTypeHolder& {
      static LazyDataTypeHolder holder = {DataTypeLibInterface::GetClassReferenceType(), nullptr, nullptr, true};
      return holder;
    });
    Declare(_registryDeclaration, RECORD_REGISTRY, kRegistryId, _file);
    // The order of these three calls is what the test observes: first, failing, early. Because
    // StartFirst asks for _early, that one starts second in practice and is not started again when
    // its own turn comes.
    DefineStartable(_first, RECORD_CLASS, kFirstId, _file, StartFirst, End);
    DefineStartable(_failing, RECORD_CLASS, kFailingId, _file, StartFailing, End);
    DefineStartable(_early, RECORD_CLASS, kEarlyId, _file, StartEarly, End);
    // A declaration is filled in at activation with the value of the definition of the same kind
    // and Id. The early class has none, as it is reached directly.
    Declare(_firstDeclaration, RECORD_CLASS, kFirstId, _file);
    Declare(_failingDeclaration, RECORD_CLASS, kFailingId, _file);
    Current() = this;
    g_log.clear();
  }
  ~HandMadeModule() { Current() = nullptr; }

  static HandMadeModule*& Current()
  {
    static HandMadeModule* current = nullptr;
    return current;
  }

  // Read when the step runs, not when the module is built, so a test can replace it between
  // construction and activation.
  Result<void> (*_cpuidResult)() = [] { return Ok(); };

  // Starts _early from inside its own start and publishes its value only after that has worked. If
  // the hook returns a null or false result, this start fails too.
  static Result<void> StartFirst(StartableDefinition& self)
  {
    HandMadeModule& m = *Current();
    // What the start may rely on: the registry is resolved, the steps have run.
    g_log.push_back(std::string("start first, registry ") + (m._registryDeclaration._value ? "resolved" : "missing"));
    // A definition needed before its turn is started through the hook, once.
    if (!m._export._getInitializer(&m._early))
      return MakeError(HostError::IllegalArgument, YARBO_HERE);
    self._value = &m._firstValue;
    return Ok();
  }
  // Returns before any value is set, so the declaration of this class stays null.
  static Result<void> StartFailing(StartableDefinition&)
  {
    g_log.push_back("start failing");
    return host::MakeIllegalArgument("no class today", {});
  }
  static Result<void> StartEarly(StartableDefinition& self)
  {
    g_log.push_back("start early");
    self._value = &Current()->_earlyValue;
    return Ok();
  }
  static Result<void> End(StartableDefinition& self)
  {
    // "net.yarbo.test.class." has 21 characters, so "net.yarbo.test.class.first" is logged as "end
    // first".
    g_log.push_back(std::string("end ") + std::string(self._id.GetView().substr(21)));
    self._value = nullptr;
    return Ok();
  }
};

// Each test has a module of its own: a module's records are never activated again once its
// statics were released, and the loader knows them by their address.
TEST(Activation, RunsStepsThenStartsDefinitionsInOrderAndUnloadEndsThemInReverse)
{
  static HandMadeModule m;
  // The refusal of a single definition is reported on the console only, so the output has to be
  // captured around the activation.
  host::StartConsoleCapture();
  Result<host::LoadedModule*> loaded = host::ActivateModule(m._export, "hand-made");
  const std::string output = host::StopConsoleCapture();
  ASSERT_TRUE(loaded.IsOk()) << ErrorText(loaded.GetError());
  // A definition that fails to start does not refuse the module: the activation is still Ok,
  // unlike with a failing step.
  EXPECT_EQ(g_log, (std::vector<std::string>{"configuration", "cpuidinit", "start first, registry resolved",
                                             "start early", "start failing"}));
  EXPECT_NE(output.find("WARNING: could not start net.yarbo.test.class.failing: no class today"), std::string::npos)
    << output;
  EXPECT_EQ(m._registryDeclaration._value, host::FindRegistryById(kRegistryId));
  EXPECT_EQ(host::GetRegistryElementType(host::FindRegistryById(kRegistryId))->_id, kClassReferenceTypeId);
  EXPECT_EQ(m._firstDeclaration._value, &m._firstValue);
  EXPECT_EQ(m._failingDeclaration._value, nullptr);
  EXPECT_EQ(m._first._word & DEFINITION_STARTED, DEFINITION_STARTED);
  EXPECT_EQ(m._failing._word & DEFINITION_STARTED, 0u);

  g_log.clear();
  host::UnloadModule(loaded.GetValue());
  // The order is the reverse of completion. _early finished while _first was still starting, so
  // _first ends before the definition it depends on. The failing class was never started and has
  // no end.
  EXPECT_EQ(g_log, (std::vector<std::string>{"end first", "end early", "at exit"}));
  EXPECT_EQ(m._firstDeclaration._value, nullptr);
  EXPECT_EQ(m._registryDeclaration._value, nullptr);
  EXPECT_EQ(m._first._word & DEFINITION_STARTED, 0u);
  // The hook exists only while the module is active; activation fills it in and unloading clears
  // it.
  EXPECT_EQ(m._export._getInitializer, nullptr);
}

TEST(Activation, AFailingStepRefusesTheModuleAndUndoesWhatWasDone)
{
  static HandMadeModule m;
  m._cpuidResult = [] { return Result<void>(host::MakeIllegalArgument("no processor", {})); };
  // Counts by name, so entries that belong to the host or to others do not disturb the result.
  auto countVariables = [] {
    Int count = 0;
    for (const host::ConfigurationEntry& entry : host::ListConfiguration())
      count += entry._name == "g_handMadeVariable" ? 1 : 0;
    return count;
  };
  Result<host::LoadedModule*> loaded = host::ActivateModule(m._export, "hand-made");
  ASSERT_FALSE(loaded.IsOk());
  EXPECT_NE(ErrorText(loaded.GetError()).find("initialization step cpuidinit of module hand-made failed: no processor"),
            std::string::npos)
    << ErrorText(loaded.GetError());
  // No start line appears, because the steps come before the definitions. The exit routine runs
  // even though activation stopped at a step.
  EXPECT_EQ(g_log, (std::vector<std::string>{"configuration", "cpuidinit", "at exit"}));
  // The first step had succeeded and registered the variable, so a count of 0 shows that it was
  // withdrawn.
  EXPECT_EQ(countVariables(), 0);
  EXPECT_EQ(m._registryDeclaration._value, nullptr);
  EXPECT_EQ(m._export._getInitializer, nullptr);
  // Expects that no other module is loaded in the process, so a test that runs earlier has to
  // unload its own.
  EXPECT_EQ(host::GetLoadedModuleCount(), 0);
}

} // namespace
} // namespace yarbo::testing
