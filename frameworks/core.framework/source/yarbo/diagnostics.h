// Diagnostic lines and the "Stop" report of states that must not occur.
//
//   DiagnosticOutput(OUTPUT_WARNING | OUTPUT_HEADER, "lost piece", __LINE__, __FILE__);
//   if (!table) { YARBO_STOP(); return false; }
#pragma once

#include "yarbo/base.h"

namespace yarbo {

// One routine for every line: through the host's console once the host is up, to standard
// output (and the debugger's output) before that. See `OutputFlags` for `flags`.
void DiagnosticOutput(UInt32 flags, const char* text, Int line, const char* file);

// Prints "Stop" at critical level with `location` and breaks into an attached debugger while
// `g_enableDebugBreak` is greater than 0. The caller then returns its neutral result.
void ReportStop(const SourceLocation& location);

#define YARBO_STOP() ::yarbo::ReportStop(YARBO_HERE)

} // namespace yarbo
