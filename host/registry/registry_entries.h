// One entry of a registry: its own identifier copy, a reference to the type and a value block.
#pragma once

#include "host/registry/registries.h"

namespace yarbo::host {

// Copies `id` and, through `type`, the value at `value`. On error nothing is left allocated.
Result<RegistryEntry> MakeRegistryEntry(const Id& id, DataType type, const void* value);
// Destroys the value, frees its block, releases the type and the identifier; clears `entry`.
void ReleaseRegistryEntry(RegistryEntry& entry);

} // namespace yarbo::host
