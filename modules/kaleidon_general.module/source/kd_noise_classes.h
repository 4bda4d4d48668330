// The two noise classes: creating each from its component definition, and entering it into the
// noise registry and the host's class registry from its registry entry (and out again).
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/definitions.h"
#include "yarbo/registry_interface.h"

namespace yarbo {

// The create callback of a registry entry: a finalised class under `id`, with one reference.
using NoiseClassCreator = Result<ClassObject*> (*)(const SourceLocation& location, const Id& id);

// A class of the one component `component` under `id`. No class object: out of memory; an
// error of adding the component or finalising is passed on and the class released.
Result<ClassObject*> CreateNoiseClass(const SourceLocation& location, const Id& id,
                                      const ComponentDefinition& component);

// The registration of `entry` (its `_creator` a `NoiseClassCreator`): copies the entry's Id as
// its key, creates the class, holds it as a value of the element type that `elementType` gives,
// enters it into "net.yarbo.registry.classes" under the entry's Id and, as the result, into
// `noiseClasses` under the key. A create error is returned as it is; without an element type
// the class is released and the result is an illegal argument. When the noise registry refuses
// the class, the class entry and the held class are taken back, so that nothing of the entry
// outlives the failed start.
Result<void> RegisterNoiseClass(RegistryEntryDefinition& entry, Registry* noiseClasses,
                                LazyDataTypeHolder& (*elementType)());

// The unregistration: erases the key from `noiseClasses`, destroys the held value and releases
// its type, erases the entry's Id from the class registry, releases the key. Reports nothing.
void UnregisterNoiseClass(RegistryEntryDefinition& entry, Registry* noiseClasses);

// At unload: releases what the entry still holds (value, type, key) and its registry Id.
void ReleaseNoiseClassEntry(void* entry);

} // namespace yarbo
