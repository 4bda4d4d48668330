// The start of the host's object system: its interface declarations, the error classes, the
// host registries with the host's classes and data types.
#pragma once

#include "yarbo/result.h"

namespace yarbo::host {

// Called by `StartHostRuntime` once the host's own interface tables are filled. A failure (no
// memory at start) is reported as a critical line; errors then stay the static prototypes.
void StartHostObjectSystem();

// Defines "net.yarbo.registry.classes" (element type: class references) and
// "net.yarbo.registry.datatypes" (element type: `DataType`) and enters the host's classes and
// data types under their identifiers. Part of the start; again after `DestroyAllRegistries`,
// it restores them.
Result<void> StartHostRegistries();

} // namespace yarbo::host
