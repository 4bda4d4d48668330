// `MachineInfoInterface`: what the host knows of the processor it runs on, as values under
// identifiers.
//
//   Result<Bool> sse42 = MachineInfoInterface::GetBoolValue(kMachineInfoSupportsSse42);
#pragma once

#include "yarbo/base.h"
#include "yarbo/host_interface.h"
#include "yarbo/id.h"
#include "yarbo/result.h"

namespace yarbo {

// True when the processor has the SSE4.2 instructions (among them `crc32`).
inline constexpr Id kMachineInfoSupportsSse42 = MakeId("net.yarbo.machineinfo.supportsse42");

// `GetBoolValue(id)`: the value `id`; illegal-argument error for an identifier the host does
// not know.
#define YARBO_MACHINEINFO_INTERFACE_METHODS(M) M(Result<Bool>, GetBoolValue, (const Id& id), (id))

YARBO_HOST_INTERFACE(MachineInfoInterface, "net.yarbo.interface.machineinfo", YARBO_MACHINEINFO_INTERFACE_METHODS)

} // namespace yarbo
