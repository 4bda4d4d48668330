// `yarbo-host project`: what the default projection builds for one method and its arguments.
//
//   yarbo-host project METHOD ARGUMENTS... [--init SIX_VALUES]
//
// Creates an object of the class "net.yarbo.kaleidon.class.defaultprojection" that the loaded
// module publishes in "net.yarbo.kaleidon.registry.kaleidonprojectionclasses", calls `Init` with
// the six conventions when given, then METHOD, and prints its result: a matrix as four rows of
// its four columns followed by the out vector, a clip-space position, or a convention.
#pragma once

#include <cstdio>

namespace yarbo::host {

// argv[0] is the command's name ("project"), the method, its arguments and the options follow.
// Returns the exit status: 0 on success, 1 when the module or the class cannot be had (the
// message goes to stderr), 2 for a malformed command line. Uses the module of the tool's build tree.
int RunProjectCommand(int argc, char** argv);

// The same with the module at `modulePath`, writing to `out` and `err`.
int RunProjectCommand(int argc, char** argv, std::FILE* out, std::FILE* err, const char* modulePath);

} // namespace yarbo::host
