// The two noise classes: creating each from its component definition, and entering it into the
// noise registry and the host's class registry from its registry entry (and out again), with
// the noise family's locations of the host's errors.
#pragma once

#include "kd_class_entry.h"

namespace yarbo {

using NoiseClassCreator = ClassCreator;

inline constexpr ClassEntryLocations kNoiseClassLocations = {
  {"frameworks/core.framework/source/yarbo/module.h", 871, 0},
  {"frameworks/core.framework/source/yarbo/object.h", 1265, 0},
  {"frameworks/core.framework/source/yarbo/datatype.h", 1723, 0},
};

inline Result<ClassObject*> CreateNoiseClass(const SourceLocation& location, const Id& id,
                                             const ComponentDefinition& component)
{
  return CreateComponentClass(location, id, component, kNoiseClassLocations._outOfMemory);
}

inline Result<void> RegisterNoiseClass(RegistryEntryDefinition& entry, Registry* noiseClasses,
                                       LazyDataTypeHolder& (*elementType)())
{
  return RegisterClassEntry(entry, noiseClasses, elementType, kNoiseClassLocations);
}

inline void UnregisterNoiseClass(RegistryEntryDefinition& entry, Registry* noiseClasses)
{
  UnregisterClassEntry(entry, noiseClasses);
}

inline void ReleaseNoiseClassEntry(void* entry)
{
  ReleaseClassEntry(entry);
}

} // namespace yarbo
