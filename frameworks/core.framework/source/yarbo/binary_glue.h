// What the loader needs from a binary's glue, published as records of the host core
// framework's `register` file:
// - one host-interface use record (kind 3) per host-interface table of the binary, through
//   which the loader fills the table;
// - the binary glue record (kind 4, `kBinaryGlueId`): the binary's configuration table, its
//   initialization steps and its at-exit list.
//
// Initialization steps are named; the loader runs the steps named "configuration", then
// those named "cpuidinit", each group in order of registration. A step that fails stops the
// activation.
//
//   InitStepRecord s_cpuid = {"cpuidinit", ReadMachineInfo, nullptr};
//   RegisterInitStep(s_cpuid);
#pragma once

#include "yarbo/at_exit.h"
#include "yarbo/host_interface.h"
#include "yarbo/records.h"
#include "yarbo/result.h"
#include "yarbo/system_interface.h"

namespace yarbo {

inline constexpr Id kBinaryGlueId = MakeId("net.yarbo.core.binaryglue");

struct HostInterfaceUseRecord : RecordHead
{
  UInt _reserved[2];
  HostInterfaceReference* _reference;
};

struct InitStepRecord
{
  const char* _name;
  Result<void> (*_run)();
  InitStepRecord* _next;
};

// Appends `step` to the binary's steps; a step already registered is stopped on.
void RegisterInitStep(InitStepRecord& step);
// The binary's steps, first registered first.
const InitStepRecord* GetInitSteps();

struct BinaryGlueRecord : RecordHead
{
  UInt _reserved[2];
  void* _value;
  ConfigVariable* _configuration;
  Int _configurationCount;
  const InitStepRecord* (*_initSteps)();
  const AtExitEntry* (*_atExitEntries)(Int& count);
  void (*_runAtExit)();
  void (*_releaseIdentifierConstant)(void* id); // the at-exit function of identifier constants
};

} // namespace yarbo
