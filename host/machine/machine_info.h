// The host's machine information: the processor's features, read with `cpuid` once, and a
// test control that overrides them.
#pragma once

#include "yarbo/machine_info_interface.h"

namespace yarbo::host {

Result<Bool> GetMachineBoolValue(const Id& id);

// Makes "net.yarbo.machineinfo.supportsse42" report `supported` from now on, whatever the
// processor has; `ClearMachineInfoOverrides` goes back to the processor's answer.
void OverrideSse42Support(Bool supported);
void ClearMachineInfoOverrides();

extern const MachineInfoInterfaceTable kMachineInfoTable;

} // namespace yarbo::host
