// The layout of a diagnostic line, shared by the host's console and the glue's early output:
// with OUTPUT_HEADER and a debugger attached the prefix "%s(%d): " (full path, line);
// "WARNING: " or "CRITICAL: " by level; the text; with OUTPUT_HEADER and no debugger the
// suffix " [%s(%d)]" (bare file name, line); a line break unless OUTPUT_NOLINEBREAK.
#pragma once

#include "yarbo/base.h"
#include "yarbo/id.h"

namespace yarbo {

inline constexpr Int kDiagnosticLineCapacity = 4096;

// Writes the zero-terminated line into `buffer` and returns its length. A line longer than
// `capacity` is cut, keeping its line break.
Int FormatDiagnosticLine(char* buffer, Int capacity, UInt32 flags, const char* text, Int line, const char* file,
                         Bool debuggerAttached);

// True when a process traces this one (Linux: TracerPid in /proc/self/status is not 0).
Bool IsTracerAttached();
// The same test on the text of a status file.
Bool IsTracerInStatus(const char* status);

// True when the binary's table of interface `id` holds something other than its stub at `slot`.
Bool IsHostSlotResolved(const Id& id, const void* slot);

} // namespace yarbo
