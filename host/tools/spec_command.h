// `yarbo-host spec [--flags N] [--data HEX | --data-file FILE]`: what a specification holds as a
// cache key. Builds a `KaleidonSpecification` through the module's registered data type, copies
// it, and prints its text, its hash and whether the copy is equal.
#pragma once

#include <cstdio>

namespace yarbo::host {

// argv[0] is the command's name ("spec"). Returns 0 on success, 1 when the module or its type
// cannot be had, the data file cannot be read, a copy fails or the text cannot be made, 2 for a
// malformed command line or a data file of more bytes than the command reads.
int RunSpecCommand(int argc, char** argv);

// The same with the module at `modulePath`, writing to `out` and `err`.
int RunSpecCommand(int argc, char** argv, std::FILE* out, std::FILE* err, const char* modulePath);

} // namespace yarbo::host
