// The host's console, behind `SystemInterface::Output`: diagnostic lines (layout in
// yarbo/diagnostics_format.h) whose level is in the output mask go to standard output. Tests
// capture the lines and pretend a debugger.
#pragma once

#include <string>

#include "yarbo/base.h"

namespace yarbo::host {

void Output(UInt32 flags, const char* text, Int line, const char* file);

// The levels (1 diagnostic, 2 warning, 4 critical) that are printed: all three until the host
// sets its own mask. A line without a level counts as a diagnostic.
void SetOutputMask(UInt32 mask);
UInt32 GetOutputMask();

// Linux: a debugger is attached when /proc/self/status shows a TracerPid other than 0.
Bool IsDebuggerAttached();
// Raises SIGTRAP, which stops an attached debugger (only counted while pretending).
void DebugBreak();

// While capturing, lines are collected instead of printed.
void StartConsoleCapture();
std::string StopConsoleCapture();

// Test control: pretend a debugger is (1) or is not (0) attached; -1 asks the system again.
// While pretending, `DebugBreak` only counts.
void SetDebuggerAttachedForTesting(int attached);
Int GetDebugBreakCount();

} // namespace yarbo::host
