/*
 * Checks shader text by handing it to an external compiler process. `ValidateGlsl` finds the tool
 * on PATH, writes the source to a uniquely named temporary file, runs the tool on it and reduces
 * the exit status and captured output to one string, empty on success. Once created, the temporary
 * file is unlinked on every way out. Failed system calls are reported through the same string.
 */
#include "tests/support/glslang.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace yarbo::testbed {
namespace {

constexpr std::string_view kTool = "glslangValidator";

std::string SystemError(const char* what, int error)
{
  return std::string(what) + ": " + std::strerror(error);
}

bool WriteAll(int fd, const std::string& text)
{
  std::size_t done = 0;
  // `write` may take part of the text, so the loop resumes at `done`. A return of 0 counts as
  // failure, or the loop could spin.
  while (done < text.size())
  {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Runs `tool file` with stdout and stderr into one pipe; the output and exit status.
std::string RunTool(const std::string& tool, const std::string& file, int* status)
{
  int pipeEnds[2];
  // Both ends close on exec; the child keeps just the duplicates on stdout and stderr, which dup2
  // makes without the flag.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    return SystemError("pipe", errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  std::string toolArg = tool;
  std::string fileArg = file;
  char* argv[] = {toolArg.data(), fileArg.data(), nullptr};
  pid_t child = 0;
  const int spawnError = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // `read` reports the end once no write end is open, so the parent's copy must go before the loop
  // below.
  close(pipeEnds[1]);
  if (spawnError != 0)
  {
    close(pipeEnds[0]);
    return SystemError("cannot start glslangValidator", spawnError);
  }
  std::string output;
  char buffer[4096];
  for (;;)
  {
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  // Waiting comes after draining: a child blocked on a full pipe would not exit.
  while (waitpid(child, status, 0) < 0 && errno == EINTR)
  {}
  return output;
}

} // namespace

std::string FindGlslangValidator()
{
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty())
  {
    const std::size_t colon = rest.find(':');
    std::string_view directory = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // "/a::/b" gives "/a", an empty entry that is skipped, then "/b".
    if (directory.empty())
      continue;
    std::string candidate = std::string(directory) + "/" + std::string(kTool);
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

std::string ValidateGlsl(const std::string& source, GlslStage stage)
{
  const std::string tool = FindGlslangValidator();
  if (tool.empty())
    return "glslangValidator not found on PATH";

  // The tool takes the stage from the file suffix.
  const std::string suffix = stage == GlslStage::kCompute ? ".comp" : ".frag";
  const char* tmp = std::getenv("TMPDIR");
  std::string file = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/yarbo_glsl_XXXXXX" + suffix;
  // Replaces the six X in place, so `file` then holds the real name; the length keeps the suffix
  // intact.
  const int fd = mkstemps(file.data(), static_cast<int>(suffix.size()));
  if (fd < 0)
    return SystemError("cannot create a temporary shader file", errno);
  const bool written = WriteAll(fd, source);
  close(fd);
  if (!written)
  {
    unlink(file.c_str());
    return "cannot write the temporary shader file " + file;
  }

  // -1 does not read as a normal exit, so a tool that never started ends in the error text.
  int status = -1;
  std::string output = RunTool(tool, file, &status);
  unlink(file.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return {};
  if (output.empty())
    output = "glslangValidator failed with status " + std::to_string(status);
  return output;
}

} // namespace yarbo::testbed
