// What the binary knows of the processor: read from the host's machine information at the
// binary's "cpuidinit" step; false until then.
//
//   if (g_cpuSupportsSse42) ... the crc32 instruction ...
#pragma once

#include "yarbo/base.h"
#include "yarbo/result.h"

namespace yarbo {

// "net.yarbo.machineinfo.supportsse42".
extern Bool g_cpuSupportsSse42;

// The "cpuidinit" step. A value the host does not know counts as false; the step never fails.
Result<void> ReadCpuFeatures();

} // namespace yarbo
