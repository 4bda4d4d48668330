// `yarbo-host noise`: the GLSL that the noise generator writes for one identifier.
//
//   yarbo-host noise IDENTIFIER [--flags N] [--class r18_compatibility|future_version]
//     [--data-mode N] [--target TEXT] [--args TEXT]
//
// Prints the call statement (with the flags corrected to the variants the identifier has), a
// blank line, then the declarations and definitions of the statement's closure, all written by
// an object of the noise class that the loaded module publishes.
#pragma once

#include <cstdio>

namespace yarbo::host {

// argv[0] is the command's name ("noise"), the identifier and the options follow. Returns the
// exit status: 0 on success, 1 when the module cannot be had or the generator refuses the
// identifier (the message goes to stderr), 2 for a malformed command line. Uses the module of
// the tool's build tree.
int RunNoiseCommand(int argc, char** argv);

// The same with the module at `modulePath`, writing to `out` and `err`.
int RunNoiseCommand(int argc, char** argv, std::FILE* out, std::FILE* err, const char* modulePath);

} // namespace yarbo::host
