// A file written whole or not at all: the bytes go to a new file beside it, which replaces it
// only once every byte was written, so that a failure (a full disk, a write limit) loses nothing
// and a file still in use (the loaded module itself) keeps its old contents for those who map it.
//
//   if (const int error = WriteWholeFile(path, bytes, size); error != 0)
//     ReportFailure(stderr, "texture", "cannot write ...: " + std::string(std::strerror(error)));
#pragma once

#include <cstddef>

namespace yarbo::host {

// Writes `size` bytes at `bytes` as the file `path` and returns 0, or the errno of the failure;
// on failure `path` is as it was and the new file is removed. A link is followed: its target is
// replaced. A `path` that exists as no regular file (a device, a pipe) is written in place: it
// cannot be replaced and holds nothing to lose.
int WriteWholeFile(const char* path, const void* bytes, std::size_t size);

} // namespace yarbo::host
