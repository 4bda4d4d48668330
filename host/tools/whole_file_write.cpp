#include "host/tools/whole_file_write.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace yarbo::host {
namespace {

// Writes the bytes to `fd`, which it closes; 0, or the errno of the first failure.
int WriteAndClose(int fd, const void* bytes, std::size_t size, bool sync)
{
  int error = 0;
  for (auto* at = static_cast<const char*>(bytes); size > 0 && error == 0;)
  {
    const ssize_t written = write(fd, at, size);
    if (written > 0)
    {
      at += written;
      size -= static_cast<std::size_t>(written);
    }
    else if (written == 0 || errno != EINTR)
      error = written == 0 ? EIO : errno;
  }
  if (error == 0 && sync && fsync(fd) != 0)
    error = errno;
  if (close(fd) != 0 && error == 0)
    error = errno;
  return error;
}

// A new file "PATH.partial-PID-N" beside `path`, opened for writing with the permissions a new
// `path` would get; -1 with errno set when none can be made.
int OpenNewFileBeside(const std::string& path, std::string& newPath)
{
  for (int n = 0; n < 100; ++n)
  {
    newPath = path + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(n);
    const int fd = open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

} // namespace

int WriteWholeFile(const char* path, const void* bytes, std::size_t size)
{
  struct stat status;
  if (stat(path, &status) == 0 && !S_ISREG(status.st_mode))
  {
    const int fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd < 0 ? errno : WriteAndClose(fd, bytes, size, false);
  }
  std::string target = path;
  char resolved[PATH_MAX];
  if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode) && realpath(path, resolved))
    target = resolved;
  std::string newPath;
  const int fd = OpenNewFileBeside(target, newPath);
  if (fd < 0)
    return errno;
  int error = WriteAndClose(fd, bytes, size, true);
  if (error == 0 && rename(newPath.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0)
    unlink(newPath.c_str());
  return error;
}

} // namespace yarbo::host
