// What the host checks of a file before it hands it to `dlopen`, which maps every loadable
// segment and dies (SIGBUS) when a segment reaches past the end of a truncated file: the path
// names a regular file, the file starts with an ELF header of this process's class, byte order
// and machine for a shared object, its program headers lie in the file, and the file's size
// covers the file range of every loadable segment.
//
//   if (const std::string fault = FindSharedObjectFault(path); !fault.empty()) ... refuse, naming the fault;
#pragma once

#include <string>

namespace yarbo::host {

// Empty when `path` names a whole shared object of this process, else the reason it is none,
// e.g. "it is not a regular file", "it is no ELF file", "it ends at byte 20000, before the end
// of its loadable segment 3 at byte 24576", or the system's reason it cannot be read.
std::string FindSharedObjectFault(const char* path);

} // namespace yarbo::host
