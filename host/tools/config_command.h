// `yarbo-host config [MODULE]`: loads and activates the module (the build tree's by default),
// lists the configuration variables of the host and then those of the module, each table under
// the file of the binary that registered it, and unloads the module.
//
//   module /path/kaleidon_general.so
//   configuration of /path/yarbo-host:
//     g_enableDebugBreak = 1  (enable debug breaks (when debugger is attached))
//     ...
//   configuration of /path/kaleidon_general.so:
//     g_enableDebugBreak = 1  (enable debug breaks (when debugger is attached))
//     ...
//   unloaded
#pragma once

#include <cstdio>

namespace yarbo::host {

// Exit status: 0 when listed, 1 when the module could not be loaded (the error goes to `err`),
// 2 for a malformed command line.
int RunConfigCommand(int argc, char** argv, std::FILE* out, std::FILE* err);
int RunConfigCommand(int argc, char** argv);

} // namespace yarbo::host
