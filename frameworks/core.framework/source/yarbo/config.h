// The configuration variables every binary declares; handed to the host at the
// "configuration" step.
#pragma once

#include "yarbo/system_interface.h"

namespace yarbo {

extern ConfigVariable g_enableDebugBreak;
extern ConfigVariable g_enableParallelFor;

inline constexpr Int kMaxConfigVariables = 256;

} // namespace yarbo
