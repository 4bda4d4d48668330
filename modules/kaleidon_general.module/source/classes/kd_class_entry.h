// A class of one component of this module (after a base class's components, when it has one),
// published through a registry entry (kind 6): creating the class, entering it into its family
// registry and the host's class registry "net.yarbo.registry.classes" when the host starts the
// entry, and taking it out again when the host ends it. A class that only the class registry
// holds names that registry as its family registry.
//
//   Result<void> RegisterMyClassEntry(StartableDefinition& entry)
//   {
//     return RegisterClassEntry(static_cast<RegistryEntryDefinition&>(entry), MyRegistry(),
//                               GetMyClassesEntryType, kMyClassLocations);
//   }
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/definitions.h"
#include "yarbo/registry_interface.h"

namespace yarbo {

// The create callback of a registry entry (its `_creator`): a finalised class under `id`, with
// one reference.
using ClassCreator = Result<ClassObject*> (*)(const SourceLocation& location, const Id& id);

// Where, in the host's own terms, a family's classes are made and refused.
struct ClassEntryLocations
{
  SourceLocation _create;        // passed to the create callback
  SourceLocation _outOfMemory;   // of the error when no class object can be allocated
  SourceLocation _noElementType; // of the error when the registry's element type cannot be had
};

// A class under `id` of the components of the class `base()`, when `base` is given, then of
// `component`. Out of memory when no class object can be had, a null pointer when `base` gives
// no class, both located at `outOfMemory`; an error of adding components or finalising is
// passed on and the class released.
Result<ClassObject*> CreateComponentClass(const SourceLocation& location, const Id& id,
                                          const ComponentDefinition& component, const SourceLocation& outOfMemory,
                                          const ClassObject* (*base)() = nullptr);

// The host's class registry, or null when the host has none.
Registry* ClassRegistry();

// The element-type accessor of the class registry's own values: a holder of the host's
// class-reference type, for a class that only the class registry holds.
LazyDataTypeHolder& ClassReferenceTypeHolder();

// The registration of `entry`: copies the entry's Id as its key, creates the class, holds it as
// a value of the element type that `elementType` gives, enters it into the class registry under
// the entry's Id (unless `registry` is the class registry) and, as the result, into `registry`
// under the key. A create error is returned as it is; without an element type the class is
// released and the result is an illegal argument. When `registry` refuses the class, the
// class-registry entry and the held class are taken back, so that nothing of the entry outlives
// the failed start.
Result<void> RegisterClassEntry(RegistryEntryDefinition& entry, Registry* registry,
                                LazyDataTypeHolder& (*elementType)(), const ClassEntryLocations& locations);

// The unregistration: erases the key from `registry`, destroys the held value and releases its
// type, erases the entry's Id from the class registry (unless `registry` is it), releases the
// key. Reports nothing.
void UnregisterClassEntry(RegistryEntryDefinition& entry, Registry* registry);

// At unload: releases what the entry still holds (value, type, key) and its registry Id.
void ReleaseClassEntry(void* entry);

} // namespace yarbo
