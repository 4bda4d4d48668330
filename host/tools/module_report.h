// The text form of what a module publishes, as `yarbo-host` prints it: one item per line,
// nested items indented by two spaces, numbers in decimal.
//
//   record net.yarbo.image.framework flags 134221824
//     dependency net.yarbo.core.framework
//     source register flags 769
//   registry net.yarbo.kaleidon.registry.kaleidonnoiseclasses element net.yarbo.datatype.classreference entries 2
//     entry net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility
#pragma once

#include <cstdio>

#include "yarbo/records.h"

namespace yarbo::host {

// The chain from word 1 on: each record with its flags, dependencies and source files (in
// link order, each with its flags).
void PrintChain(std::FILE* out, const ExportRecord& exported);

// Every registry of the host with its element type and entries.
void PrintRegistries(std::FILE* out);

} // namespace yarbo::host
