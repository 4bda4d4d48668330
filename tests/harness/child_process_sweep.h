// Sweeps an operation through every allocation it makes, each step in a child process of its
// own: the child starts in the test's state as it was before the sweep (a host that never
// activated a module, say), so every step sees the allocations of a first run, and whatever a
// step breaks dies with its child. Step N fails the Nth allocation (`kFailNth`) or every one
// from the Nth on (`kFailFromNth`); the sweep ends with the first step that hits no fault.
//
//   SweepAllocationsInChildProcesses(FaultMode::kFailNth,
//     [&] { loaded = host::LoadModule(path); },                // with the faults set
//     [&](bool faulted) { std::string wrong; ...; return wrong; }); // after, faults cleared
//
// `check` returns what it found wrong (empty: nothing), which the sweep reports as the step's
// failure, as it does a child that crashes or ends otherwise. In an ASan build each child also
// looks for leaked memory before it ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "host/memory/allocator.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace yarbo::testing {

enum class FaultMode
{
  kFailNth,
  kFailFromNth,
};

namespace child_sweep {

// Exit statuses of a child that ran its step to the end; anything else is a crash or a
// sanitizer's report.
inline constexpr int kFaulted = 40;
inline constexpr int kCompleted = 41;

// The step in the child: never returns.
[[noreturn]] inline void RunStep(int n, FaultMode mode, const std::function<void()>& run,
                                 const std::function<std::string(bool faulted)>& check, int report)
{
  // Diagnostic lines of the operation (warnings of definitions that cannot start) go nowhere.
  if (const int null = open("/dev/null", O_WRONLY); null >= 0)
    dup2(null, 1);
  host::AllocatorFaults faults;
  (mode == FaultMode::kFailNth ? faults._failNth : faults._failFromNth) = n;
  host::SetAllocatorFaults(faults);
  run();
  const bool faulted = host::GetFailedAllocationCount() > 0;
  host::ClearAllocatorFaults();
  std::string wrong = check(faulted);
#if defined(__SANITIZE_ADDRESS__)
  if (__lsan_do_recoverable_leak_check() != 0)
    wrong += "memory leaked (see the leak report above)\n";
#endif
  for (std::size_t at = 0; at < wrong.size();)
  {
    const ssize_t written = write(report, wrong.data() + at, wrong.size() - at);
    if (written <= 0)
      break;
    at += static_cast<std::size_t>(written);
  }
  _exit(faulted ? kFaulted : kCompleted);
}

inline std::string ReadAll(int fd)
{
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof(buffer))) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

} // namespace child_sweep

// Returns the number of steps; the last one hit no fault.
inline int SweepAllocationsInChildProcesses(FaultMode mode, const std::function<void()>& run,
                                            const std::function<std::string(bool faulted)>& check, int limit = 10000)
{
  std::fflush(nullptr);
  int n = 1;
  for (; n <= limit; ++n)
  {
    SCOPED_TRACE(::testing::Message() << (mode == FaultMode::kFailNth ? "allocation " : "allocations from ") << n
                                      << " fail");
    int report[2];
    if (pipe(report) != 0)
    {
      ADD_FAILURE() << "no pipe";
      break;
    }
    const pid_t pid = fork();
    if (pid == 0)
    {
      close(report[0]);
      child_sweep::RunStep(n, mode, run, check, report[1]);
    }
    close(report[1]);
    const std::string wrong = pid > 0 ? child_sweep::ReadAll(report[0]) : std::string();
    close(report[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
    {
      ADD_FAILURE() << "the child process did not run";
      break;
    }
    EXPECT_EQ(wrong, "");
    if (WIFSIGNALED(status))
      ADD_FAILURE() << "the child died of signal " << WTERMSIG(status);
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exit != child_sweep::kFaulted && exit != child_sweep::kCompleted)
    {
      ADD_FAILURE() << "the child ended with status " << exit;
      break;
    }
    if (exit == child_sweep::kCompleted)
      break;
  }
  EXPECT_LE(n, limit) << "the operation never completed";
  return n;
}

} // namespace yarbo::testing
