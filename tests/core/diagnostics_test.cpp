/*
 * Checks how a diagnostic line is laid out, filtered and delivered, and how a stop is reported.
 * Lines go through `DiagnosticOutput` to the host's console, where `ConsoleCapture` collects them
 * under a pretended debugger state, or to standard output while the host's slots are unresolved.
 * Debugger detection is tested on sample status texts and on a child process that is really
 * traced. The output mask, the pretended debugger and `g_enableDebugBreak` are process-wide, so
 * each is put back after use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/text/console.h"
#include "tests/core/unresolved_slot.h"
#include "yarbo/config.h"
#include "yarbo/diagnostics.h"
#include "yarbo/diagnostics_format.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

constexpr const char* kPath = "/work/src/module/kd_noise.cpp";

struct LayoutCase
{
  UInt32 flags;
  const char* file;
  const char* withoutDebugger;
  const char* withDebugger;
};

// With a debugger the header is the full path and line in front of the level; without one it is
// the bare file name in brackets after the message. Both `/` and `\` end a directory. A null file
// drops the header even when `OUTPUT_HEADER` is set, and `OUTPUT_NOLINEBREAK` only removes the
// final line break.
constexpr LayoutCase kLayoutCases[] = {
  {OUTPUT_DIAGNOSTIC, kPath, "message\n", "message\n"},
  {OUTPUT_WARNING, kPath, "WARNING: message\n", "WARNING: message\n"},
  {OUTPUT_CRITICAL, kPath, "CRITICAL: message\n", "CRITICAL: message\n"},
  {OUTPUT_DIAGNOSTIC | OUTPUT_HEADER, kPath, "message [kd_noise.cpp(42)]\n",
   "/work/src/module/kd_noise.cpp(42): message\n"},
  {OUTPUT_WARNING | OUTPUT_HEADER, kPath, "WARNING: message [kd_noise.cpp(42)]\n",
   "/work/src/module/kd_noise.cpp(42): WARNING: message\n"},
  {OUTPUT_CRITICAL | OUTPUT_HEADER, kPath, "CRITICAL: message [kd_noise.cpp(42)]\n",
   "/work/src/module/kd_noise.cpp(42): CRITICAL: message\n"},
  {OUTPUT_CRITICAL | OUTPUT_NOLINEBREAK, kPath, "CRITICAL: message", "CRITICAL: message"},
  {OUTPUT_WARNING | OUTPUT_HEADER | OUTPUT_NOLINEBREAK, kPath, "WARNING: message [kd_noise.cpp(42)]",
   "/work/src/module/kd_noise.cpp(42): WARNING: message"},
  {OUTPUT_DIAGNOSTIC | OUTPUT_HEADER, "C:\\src\\kd_error_impl.cpp", "message [kd_error_impl.cpp(42)]\n",
   "C:\\src\\kd_error_impl.cpp(42): message\n"},
  {OUTPUT_DIAGNOSTIC | OUTPUT_HEADER, nullptr, "message\n", "message\n"},
  {0, kPath, "message\n", "message\n"}, // a line without a level is a diagnostic
};

// Captures the host console's lines with a pretended debugger (1), none (0).
class ConsoleCapture
{
public:
  explicit ConsoleCapture(int debugger)
  {
    host::SetDebuggerAttachedForTesting(debugger);
    host::StartConsoleCapture();
  }
  // Ends the capture even when a failed assertion leaves the test early.
  ~ConsoleCapture() { Stop(); }
  // Works once and then returns the saved text, so the destructor may follow an explicit call.
  // Passing -1 withdraws the pretended debugger state.
  std::string Stop()
  {
    if (!_stopped)
    {
      _text = host::StopConsoleCapture();
      host::SetDebuggerAttachedForTesting(-1);
      _stopped = true;
    }
    return _text;
  }

private:
  Bool _stopped = false;
  std::string _text;
};

TEST(DiagnosticsTest, LayoutWithAndWithoutADebugger)
{
  for (const LayoutCase& c : kLayoutCases)
  {
    for (int debugger : {0, 1})
    {
      SCOPED_TRACE(::testing::Message() << "flags " << std::hex << c.flags << " debugger " << debugger);
      ConsoleCapture capture(debugger);
      DiagnosticOutput(c.flags, "message", 42, c.file);
      EXPECT_EQ(capture.Stop(), debugger ? c.withDebugger : c.withoutDebugger);
    }
  }
}

TEST(DiagnosticsTest, TheOutputMaskChoosesTheLevels)
{
  ASSERT_EQ(host::GetOutputMask(), 7u) << "all three levels until the host sets its mask";
  host::SetOutputMask(OUTPUT_WARNING | OUTPUT_CRITICAL);
  ConsoleCapture capture(0);
  DiagnosticOutput(OUTPUT_DIAGNOSTIC, "diagnostic", 0, nullptr);
  DiagnosticOutput(OUTPUT_WARNING, "warning", 0, nullptr);
  DiagnosticOutput(OUTPUT_CRITICAL, "critical", 0, nullptr);
  const std::string text = capture.Stop();
  // Restored before the expectation, so the mask is back whether or not the comparison holds.
  host::SetOutputMask(7);
  EXPECT_EQ(text, "WARNING: warning\nCRITICAL: critical\n");
}

TEST(DiagnosticsTest, AnOverlongLineIsCutButKeepsItsLineBreak)
{
  // Twice the buffer's size, so the line cannot fit. With a capacity of N the result is the 9
  // characters of the level, N - 11 of the text, the line break and the terminator, and the
  // returned length N - 1 leaves out the terminator.
  const std::string text(2 * kDiagnosticLineCapacity, 'x');
  char buffer[kDiagnosticLineCapacity];
  const Int length = FormatDiagnosticLine(buffer, sizeof(buffer), OUTPUT_WARNING, text.c_str(), 0, nullptr, false);
  EXPECT_EQ(length, kDiagnosticLineCapacity - 1);
  EXPECT_EQ(std::string(buffer, 9), "WARNING: ");
  EXPECT_EQ(buffer[length - 1], '\n');
  EXPECT_EQ(buffer[length], '\0');
}

TEST(DiagnosticsTest, BeforeTheHostIsUpLinesGoToStandardOutput)
{
  // A real tracer would change both the layout and the destination of these lines.
  if (IsTracerAttached())
    GTEST_SKIP() << "a debugger traces this test";
  // With this slot unresolved, `DiagnosticOutput` cannot hand the line to the host and has to
  // write it itself.
  testing::UnresolvedSlot output(SystemInterface::kId, &g_SystemInterface.Output);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  DiagnosticOutput(OUTPUT_WARNING | OUTPUT_HEADER, "early", 7, "/a/b/early.cpp");
  DiagnosticOutput(OUTPUT_DIAGNOSTIC, "second", 0, nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: early [early.cpp(7)]\nsecond\n");
  EXPECT_EQ(err, "") << "the debugger's output is used only when one is attached";
}

struct StatusCase
{
  const char* status;
  Bool traced;
};

// The field may stand on any line, but its name must begin the line: `NoTracerPid` with 5 does not
// count. A text without the field means no debugger.
constexpr StatusCase kStatusCases[] = {
  {"Name:\tcore_test\nState:\tR (running)\nTracerPid:\t0\nUid:\t0\n", false},
  {"Name:\tcore_test\nTracerPid:\t4711\nUid:\t0\n", true},
  {"TracerPid:\t1\n", true},
  {"Name:\tx\nNoTracerPid:\t5\n", false},
  {"", false},
};

TEST(DiagnosticsTest, ADebuggerIsAttachedWhenTracerPidIsNotZero)
{
  for (const StatusCase& c : kStatusCases)
  {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(IsTracerInStatus(c.status), c.traced);
  }
}

TEST(DiagnosticsTest, ATracingParentCountsAsADebugger)
{
  // Empties the stdio buffers so that the child does not start with a copy of pending output.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
  {
    // Makes the parent the child's tracer, which gives the child a non-zero `TracerPid` without a
    // debugger.
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
      _exit(2);
    // `_exit` keeps the child from running the test program's exit handlers. Its code is the
    // answer: 0 for tracer seen, 1 for not seen, 2 for a refused `ptrace`.
    _exit(IsTracerAttached() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2)
    GTEST_SKIP() << "ptrace is not permitted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct StopCase
{
  Int enableDebugBreak;
  int debugger;
  Int breaks;
};

// A break needs both an attached debugger and a value above zero: 2 breaks as 1 does, while -1
// does not.
constexpr StopCase kStopCases[] = {
  {1, 1, 1}, {2, 1, 1}, {0, 1, 0}, {-1, 1, 0}, {1, 0, 0}, {0, 0, 0},
};

TEST(DiagnosticsTest, StopIsCriticalWithItsLocationAndBreaksWhileEnabled)
{
  const Int saved = g_enableDebugBreak._value;
  for (const StopCase& c : kStopCases)
  {
    SCOPED_TRACE(::testing::Message() << "g_enableDebugBreak " << c.enableDebugBreak << " debugger " << c.debugger);
    g_enableDebugBreak._value = c.enableDebugBreak;
    ConsoleCapture capture(c.debugger);
    ReportStop(SourceLocation{kPath, 321, 0});
    // Read before the capture ends. The expected numbers are per case, so the count starts again
    // with each `ConsoleCapture`.
    const Int breaks = host::GetDebugBreakCount();
    EXPECT_EQ(capture.Stop(), c.debugger ? "/work/src/module/kd_noise.cpp(321): CRITICAL: Stop\n"
                                         : "CRITICAL: Stop [kd_noise.cpp(321)]\n");
    EXPECT_EQ(breaks, c.breaks);
  }
  g_enableDebugBreak._value = saved;
}

TEST(DiagnosticsTest, StopBeforeTheHostIsUpAsksTheSystemForADebugger)
{
  if (IsTracerAttached())
    GTEST_SKIP() << "a debugger traces this test";
  // All three host functions a stop could use are unresolved, so the report must check each before
  // calling it and find out about a debugger by itself.
  testing::UnresolvedSlot output(SystemInterface::kId, &g_SystemInterface.Output);
  testing::UnresolvedSlot attached(SystemInterface::kId, &g_SystemInterface.IsDebuggerAttached);
  testing::UnresolvedSlot debugBreak(SystemInterface::kId, &g_SystemInterface.DebugBreak);
  ::testing::internal::CaptureStdout();
  YARBO_STOP();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Compares only up to the bracket, so the test does not depend on the line on which `YARBO_STOP`
  // stands.
  EXPECT_EQ(out.rfind("CRITICAL: Stop [diagnostics_test.cpp(", 0), 0u) << out;
  EXPECT_EQ(out.find("unresolvable"), std::string::npos) << "the report never calls through a stub";
}

} // namespace
} // namespace yarbo
