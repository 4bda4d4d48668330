// The configuration variables of a binary: one table per binary, handed to the host at the
// "configuration" step, so that the host can list them and set their values.
//
//   if (g_enableDebugBreak._value > 0) ...
#pragma once

#include "yarbo/system_interface.h"

namespace yarbo {

// A binary's table holds at most this many variables; the host refuses a longer one.
inline constexpr Int kMaxConfigVariables = 256;

// The binary's table, in the core glue: `g_enableDebugBreak` (default true, "enable debug
// breaks (when debugger is attached)") and `g_enableParallelFor` (default true, "enable
// parallel execution of all ParallelFor loops").
extern ConfigVariable g_configuration[];
extern const Int g_configurationCount;
extern ConfigVariable& g_enableDebugBreak;
extern ConfigVariable& g_enableParallelFor;

// The "configuration" step: hands the binary's table to the host.
Result<void> RegisterBinaryConfiguration();

} // namespace yarbo
