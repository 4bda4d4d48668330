// What the loader checks of a file before it hands it to `dlopen`, which maps every loadable
// segment and dies (SIGBUS) when a segment reaches past the end of a truncated file: the path
// names a regular file, the file starts with an ELF header of this process's class, byte order
// and machine for a shared object, its program headers lie in the file, and the file's size
// covers the file range of every loadable segment.
//
//   if (Result<void> checked = CheckSharedObjectFile(path); !checked.IsOk()) return checked.GetError();
#pragma once

#include "yarbo/result.h"

namespace yarbo::host {

// Ok, or an illegal-argument error "cannot load module PATH: REASON", e.g. "... it is not a
// regular file", "... it is no ELF file", "... it ends at byte 20000, before the end of its
// loadable segment 3 at byte 24576".
Result<void> CheckSharedObjectFile(const char* path);

} // namespace yarbo::host
