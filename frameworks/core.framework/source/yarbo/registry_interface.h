// `RegistryInterface`: host-held tables of values under identifiers.
//
// A registry is an opaque host object; a module reaches it through the value word of the
// registry's declaration record, which the host fills at resolution. `InsertEntry` copies the
// value through its data type; `EraseEntry` destroys the registry's copy.
#pragma once

#include "yarbo/base.h"
#include "yarbo/datatype.h"
#include "yarbo/host_interface.h"
#include "yarbo/id.h"
#include "yarbo/result.h"

namespace yarbo {

struct Registry;

#define YARBO_REGISTRY_INTERFACE_METHODS(M)                                                                            \
  M(Result<void>, InsertEntry, (Registry * registry, const Id& id, DataType type, const void* value),                  \
    (registry, id, type, value))                                                                                       \
  M(Result<void>, EraseEntry, (Registry * registry, const Id& id), (registry, id))                                     \
  M(Registry*, FindRegistry, (const Id& registryId), (registryId))                                                     \
  M(const void*, FindEntry, (const Registry* registry, const Id& id, DataType* type), (registry, id, type))

YARBO_HOST_INTERFACE(RegistryInterface, "net.yarbo.interface.registry", YARBO_REGISTRY_INTERFACE_METHODS)

} // namespace yarbo
