// The text form of what a module publishes, as `yarbo-host` prints it: one item per line,
// nested items indented by two spaces, numbers in decimal.
//
//   record net.yarbo.image.framework flags 134221824
//     dependency net.yarbo.core.framework
//     source register flags 769
//   interface net.yarbo.kaleidon.interface.kaleidonnoise methods 4 reference yarbo::KaleidonNoiseRef
//   registry net.yarbo.kaleidon.registry.kaleidonnoiseclasses element net.yarbo.datatype.classreference entries 2
//     entry net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility
#pragma once

#include <cstdio>

#include "yarbo/records.h"

namespace yarbo::host {

// The chain from word 1 on: each record with its flags, dependencies and source files (in
// link order, each with its flags).
void PrintChain(std::FILE* out, const ExportRecord& exported);

// The virtual interfaces that the chain's records declare, in order of declaration, each with
// its method count and the reference class of the reference-type definition that points at it
// ("none" without one).
void PrintInterfaces(std::FILE* out, const ExportRecord& exported);

// Every registry of the host with its element type and entries.
void PrintRegistries(std::FILE* out);

} // namespace yarbo::host
