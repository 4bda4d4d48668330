// A command of the built `yarbo-host`, run as a process of its own as a user runs it: each run
// loads the module afresh, which one test process can do only once in a sanitizer build.
//
//   const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"noise", "net.yarbo.kaleidon.noise.snoise3d"});
//   EXPECT_EQ(run._status, 0) << run._err;
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace yarbo::testing {

struct ToolProcessRun
{
  int _status = -1; // the exit status; -1 when the tool did not start or did not exit
  std::string _out;
  std::string _err;
};

inline std::string ReadWhole(std::FILE* file)
{
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
    text.append(buffer, n);
  std::fclose(file);
  return text;
}

// Runs `tool` with `arguments` (no shell: each is one argument as it is).
inline ToolProcessRun RunToolProcess(const char* tool, std::vector<std::string> arguments)
{
  ToolProcessRun run;
  arguments.insert(arguments.begin(), tool);
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (!out || !err)
  {
    ADD_FAILURE() << "no temporary files for the tool's output";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
  posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run._status = WEXITSTATUS(status);
  else
    ADD_FAILURE() << tool << " did not run to its exit";
  run._out = ReadWhole(out);
  run._err = ReadWhole(err);
  return run;
}

// Runs a command's entry point in this process as `run(argc, argv, out, err)`, with `arguments`
// after argv[0] `command`.
template <typename Run>
ToolProcessRun RunCommandInProcess(const char* command, std::vector<std::string> arguments, Run run)
{
  arguments.insert(arguments.begin(), command);
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ToolProcessRun result;
  result._status = run(static_cast<int>(argv.size()), argv.data(), out, err);
  result._out = ReadWhole(out);
  result._err = ReadWhole(err);
  return result;
}

} // namespace yarbo::testing
