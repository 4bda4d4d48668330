// The host's console: diagnostic lines after the output mask, to standard output (and, with a
// debugger attached, to standard error, the debugger's output). Tests capture the lines.
#pragma once

#include <string>

#include "yarbo/base.h"

namespace yarbo::host {

void ConsoleOutput(UInt32 flags, const char* text, Int line, const char* file);

// The levels (1 diagnostic, 2 warning, 4 critical) that are printed; all three by default.
void SetOutputMask(UInt32 mask);
UInt32 GetOutputMask();

Bool IsDebuggerAttached();
void DebugBreak();

// While capturing, lines are collected instead of printed.
void StartConsoleCapture();
std::string StopConsoleCapture();

// Test control: pretend a debugger is (1) or is not (0) attached; -1 asks the system again.
// While pretending, `DebugBreak` only counts.
void SetDebuggerAttachedForTesting(int attached);
Int GetDebugBreakCount();

} // namespace yarbo::host
