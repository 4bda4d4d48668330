// Where `yarbo-host` finds the module: the build tree's kaleidon_general.so, found from the
// tool's own place in that tree, unless a command is given another path.
#pragma once

#include <cstdio>
#include <string>

namespace yarbo::host {

std::string DefaultModulePath();

// The command line "COMMAND [MODULE]" or "COMMAND --help" of a command that takes only the
// module's path: -1 with `path` set (the default one when none is given), or the exit status
// after `usage` went to `out` (0, for --help) or a usage error to `err` (2).
int ReadModulePathArguments(const char* command, const char* usage, int argc, char** argv, std::FILE* out,
                            std::FILE* err, std::string& path);

} // namespace yarbo::host
