// `yarbo-host show [MODULE]`: loads the module (the build tree's by default), activates it,
// prints its chain of records and the host's registries, unloads it, and reports the blocks
// still live.
//
//   module /path/kaleidon_general.so
//   record net.yarbo.image.framework flags 134221824
//   ...
//   registry net.yarbo.registry.classes element net.yarbo.datatype.classreference entries 12
//   ...
//   unloaded
//   live blocks 0
#pragma once

#include <cstdio>

namespace yarbo::host {

// Exit status: 0 when the module was shown and nothing stayed live, 1 when it could not be
// loaded (the error goes to `err`) or blocks stayed live, 2 for a malformed command line.
int RunShowCommand(int argc, char** argv, std::FILE* out, std::FILE* err);
int RunShowCommand(int argc, char** argv);

} // namespace yarbo::host
