// The host's classes and objects: `ClassInterface`.
//
// A class is a reference-counted host block that starts with its `ClassHead`. It collects
// component definitions until `Finalize`, which lays out the object data, builds the method
// table and makes the class usable; afterwards it does not change. Every object holds a
// reference to its class.
//
// Object layout: `ObjectHeader`, then each component's data in component order at the
// component's alignment (at most 16); the first component's data starts at
// `kFirstComponentOffset`. Objects start zeroed; then each component's `_construct` runs in
// order. Destruction runs the `_destruct` callbacks in reverse order. The callbacks `_prepare`,
// `_reset`, `_start` and `_end` are not called by this host.
//
// Method table: one part per interface, an array of `MethodEntry`, one per slot. The parts are
// `ObjectInterface` (filled with the host's defaults, adjustment 0), then for each component in
// order each interface it implements, every base before the interface that names it. Then
// each component's `_fillMethodTable(class, componentOffset, copyTarget)` runs in component
// order. `copyTarget` is null unless an earlier component implements one of the interfaces that
// this component implements or inherits (`ObjectInterface` aside, which every class has): then
// it is a zeroed table of its own, kept with the class, with room for the `ObjectInterface`
// part followed by those interfaces' parts in table order, where the filler saves the entries it
// overrides. Finalize fails when a filler returns false, when an interface is not declared (see
// host/objects/interfaces.h), or when a slot is left without a method.
#pragma once

#include "yarbo/basearray.h"
#include "yarbo/class_interface.h"

namespace yarbo {

struct ClassComponent
{
  const ComponentDefinition* _definition;
  Int _offset;          // of its data in every object; valid once the class is finalised
  Int _copyTargetFirst; // first entry of its copy target in `_table`, or -1
  Int _copyTargetCount;
};

struct ClassPart
{
  Id _interfaceId;
  Int _first; // first entry in `_table`
  Int _slotCount;
};

struct ClassObject
{
  ClassHead _head;
  Int _kind;
  BaseArray<ClassComponent> _components;
  BaseArray<ClassPart> _parts;
  MethodEntry* _table; // one host block: all parts, then the copy targets
  Int _objectSize;
  Bool _finalized;
};

namespace host {

ClassObject* AllocClass(const SourceLocation& location, const Id& id, Int kind);
Result<void> AddComponent(ClassObject* cls, const ComponentDefinition& component);
Result<void> AddComponents(ClassObject* cls, const ClassObject* source);
Result<void> FinalizeClass(ClassObject* cls);
Result<ObjectRef> CreateObject(const ClassObject* cls, const SourceLocation& location);
MethodEntry* GetOrCreateMTable(ClassObject* cls, const Id& interfaceId);
const MethodEntry* FindMTable(const ClassHead* cls, const Id& interfaceId);
Int GetComponentOffset(const ClassObject* cls, const ComponentDefinition& component);
void DestroyObject(ObjectHeader* object);
void FreeClass(ClassObject* cls);

// An object of the finalised `cls` with one reference, constructed; null when no memory could
// be had (no error is made, so that error creation can use it).
ObjectHeader* NewObject(const ClassObject* cls, const SourceLocation& location);

// Copies every component's data of `source` into `destination`, objects of the same class.
Result<void> CopyObjectData(ObjectHeader* destination, const ObjectHeader* source);

// The class of a host object, or null for a binary's static prototype.
const ClassObject* GetHostClass(const ObjectHeader* object);

// The copy target that `FinalizeClass` gave the component at `index`, or null; with its size.
const MethodEntry* GetComponentCopyTarget(const ClassObject* cls, Int index, Int* count = nullptr);

extern const ClassInterfaceTable kClassTable;

} // namespace host
} // namespace yarbo
