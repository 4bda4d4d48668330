// Finalising a class: object layout, method-table parts, the components' fillers.
#include "host/objects/classes.h"
#include "host/objects/interfaces.h"
#include "host/objects/object_methods.h"
#include "yarbo/object_interface.h"
#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {
namespace {

// Deeper base chains than this are taken for a cycle.
constexpr Int kMaximumBaseDepth = 64;

template <std::size_t N> Error IllegalArgument(const char (&format)[N], std::initializer_list<FormatArg> args)
{
  return MakeError(HostError::IllegalArgument, YARBO_HERE, Format(format, args));
}

// Linear search, -1 when absent. The index found also addresses the per-part flag arrays in
// `PlanTable`.
Int FindPart(const BaseArray<ClassPart>& parts, const Id& interfaceId)
{
  for (Int i = 0; i < parts.GetCount(); ++i)
    if (parts[i]._interfaceId == interfaceId)
      return i;
  return -1;
}

// Appends the part of `interfaceId` after the parts of its bases (those not yet present).
Result<void> AddPart(BaseArray<ClassPart>& parts, Int& entries, const Id& interfaceId, Int depth)
{
  // An interface reached along two paths gets one part, placed the first time.
  if (FindPart(parts, interfaceId) >= 0)
    return Ok();
  const InterfaceDeclaration* declaration = FindInterfaceDeclaration(interfaceId);
  if (!declaration)
    return IllegalArgument("interface @ is not declared", {interfaceId});
  // A part is appended only after its bases, so a cycle never finds itself among the parts; this
  // limit is what ends the recursion. Depth 64 still passes, 65 fails.
  if (depth > kMaximumBaseDepth)
    return IllegalArgument("interface @ has cyclic bases", {interfaceId});
  for (Int i = 0; i < GetInterfaceBaseCount(*declaration); ++i)
    if (Result<void> r = AddPart(parts, entries, GetInterfaceBase(*declaration, i)->_id, depth + 1); !r.IsOk())
      return r;
  // Read after the recursion, which may have appended parts of its own.
  const Int count = parts.GetCount();
  if (!parts.Resize(count + 1, YARBO_HERE))
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  const Int slots = GetInterfaceSlotCount(*declaration);
  // `entries` is the running total of slots: with 4 already placed, a part of 3 slots starts at 4
  // and leaves the total at 7.
  parts[count] = ClassPart{declaration->_id, entries, slots};
  entries += slots;
  return Ok();
}

// Marks in `reached` (one flag per part) the parts of `interfaceId` and all its bases.
void MarkClosure(const BaseArray<ClassPart>& parts, const Id& interfaceId, BaseArray<UChar>& reached, Int depth)
{
  const Int index = FindPart(parts, interfaceId);
  if (index < 0 || depth > kMaximumBaseDepth)
    return;
  reached[index] = 1;
  if (const InterfaceDeclaration* declaration = FindInterfaceDeclaration(interfaceId))
    for (Int i = 0; i < GetInterfaceBaseCount(*declaration); ++i)
      MarkClosure(parts, GetInterfaceBase(*declaration, i)->_id, reached, depth + 1);
}

Int AlignUp(Int offset, Int alignment)
{
  // The mask works for powers of two only: offset 20 with alignment 8 gives 27 & ~7 = 24. An
  // alignment of 0 or 1 leaves the offset as it is.
  return alignment > 1 ? (offset + alignment - 1) & ~(alignment - 1) : offset;
}

// Places the components' data in list order, each at its own alignment. If the data so far ends at
// 20, a component of alignment 8 and size 12 goes to 24 and ends at 36; were it the last, the
// object size would be 48. This has to run before `FillTable`, which passes the offsets to the
// fillers.
void LayOut(ClassObject* cls)
{
  Int end = kFirstComponentOffset;
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
  {
    ClassComponent& component = cls->_components[i];
    component._offset = AlignUp(end, component._definition->_dataAlignment);
    end = component._offset + component._definition->_dataSize;
  }
  cls->_objectSize = AlignUp(end, 16);
}

// The parts of every interface, and for each component that needs one its copy target's
// place after the parts; `entries` becomes the size of the whole table.
Result<void> PlanTable(ClassObject* cls, BaseArray<ClassPart>& parts, Int& entries)
{
  entries = 0;
  // Added ahead of the components' interfaces so that it takes part 0, which the copy sizes below
  // and `FillTable` count on.
  if (Result<void> r = AddPart(parts, entries, ObjectInterface::kId, 0); !r.IsOk())
    return r;
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
  {
    const ComponentDefinition& definition = *cls->_components[i]._definition;
    for (Int k = 0; k < definition._interfaceCount; ++k)
      if (Result<void> r = AddPart(parts, entries, definition._interfaces[k], 0); !r.IsOk())
        return r;
  }
  // `implemented[p]`: an earlier component implements part p.
  BaseArray<UChar> implemented, reached;
  if (!implemented.Resize(parts.GetCount(), YARBO_HERE) || !reached.Resize(parts.GetCount(), YARBO_HERE))
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  // A second pass, because copy targets lie behind the parts and `entries` marks that place only
  // once every part is known.
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
  {
    ClassComponent& component = cls->_components[i];
    for (Int p = 0; p < parts.GetCount(); ++p)
      reached[p] = 0;
    for (Int k = 0; k < component._definition->_interfaceCount; ++k)
      MarkClosure(parts, component._definition->_interfaces[k], reached, 0);
    // Left set, it would make each component after the first look like an override. Its slots are
    // still counted, through the starting value of `size`.
    reached[0] = 0; // `ObjectInterface`: every class has it
    Bool overrides = false;
    Int size = parts[0]._slotCount;
    for (Int p = 1; p < parts.GetCount(); ++p)
      if (reached[p])
      {
        // One part shared with an earlier component is enough. `size` then covers all the parts
        // this component reaches, not just the shared ones.
        overrides = overrides || implemented[p];
        size += parts[p]._slotCount;
        implemented[p] = 1;
      }
    // With an object part of 4 slots, A of 3 and B of 2, the parts end at entry 9. A first
    // component with A gets -1; a second with A and B gets a target at 9 of 4 + 3 + 2 = 9 slots,
    // and the table grows to 18.
    component._copyTargetFirst = overrides ? entries : -1;
    component._copyTargetCount = overrides ? size : 0;
    entries += overrides ? size : 0;
  }
  return Ok();
}

// An empty slot shows as a null `_function`, so the table has to start zeroed. Only the parts are
// checked, not the copy targets behind them; the first gap found ends the check with an error.
Result<void> CheckEverySlotFilled(const ClassObject* cls)
{
  for (Int p = 0; p < cls->_parts.GetCount(); ++p)
  {
    const ClassPart& part = cls->_parts[p];
    for (Int slot = 0; slot < part._slotCount; ++slot)
      if (!cls->_table[part._first + slot]._function)
      {
        const InterfaceDeclaration* declaration = FindInterfaceDeclaration(part._interfaceId);
        const std::string_view name = declaration ? GetInterfaceMethodName(*declaration, slot) : std::string_view();
        const Id method = MakeId(name);
        return IllegalArgument("class @ has no method for slot @ (@) of interface @",
                               {cls->_head._id, slot, method, part._interfaceId});
      }
  }
  return Ok();
}

Result<void> FillTable(ClassObject* cls)
{
  // The defaults go in before the fillers run, so that a component can replace them. Fillers then
  // run in component order, which lets a later one write over an earlier one's entries.
  FillDefaultObjectMethods(cls->_table + cls->_parts[0]._first);
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
  {
    const ClassComponent& component = cls->_components[i];
    auto* fill = component._definition->_callbacks._fillMethodTable;
    // Null unless `PlanTable` found that an earlier component implements one of this component's
    // interfaces.
    MethodEntry* target = component._copyTargetFirst >= 0 ? cls->_table + component._copyTargetFirst : nullptr;
    if (fill && !fill(cls, component._offset, target))
      return IllegalArgument("component @ could not fill the method table of class @",
                             {component._definition->_id, cls->_head._id});
  }
  return CheckEverySlotFilled(cls);
}

// Undoes a failed finalization so that the guard in `FinalizeClass` lets the class be tried again.
// It also copes with a table that was never allocated.
void DiscardTable(ClassObject* cls)
{
  if (cls->_table)
    SystemInterface::Free(cls->_table);
  cls->_table = nullptr;
  // Leftover parts would count as placed in the next `AddPart`, while `entries` starts again from
  // 0.
  cls->_parts.Reset();
  for (Int i = 0; i < cls->_components.GetCount(); ++i)
    cls->_components[i]._copyTargetFirst = -1;
}

} // namespace

Result<void> FinalizeClass(ClassObject* cls)
{
  if (!cls)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  // The table test also stops a call made from within a filler, when the table exists but
  // `_finalized` is still false.
  if (cls->_finalized || cls->_table)
    return IllegalArgument("class @ is already finalized", {cls->_head._id});
  LayOut(cls);
  Int entries = 0;
  Result<void> r = PlanTable(cls, cls->_parts, entries);
  if (r.IsOk())
  {
    // One allocation holds the parts and, behind them, the copy targets.
    cls->_table =
      static_cast<MethodEntry*>(SystemInterface::Alloc(entries * static_cast<Int>(sizeof(MethodEntry)), YARBO_HERE));
    r = cls->_table ? FillTable(cls) : Result<void>(MakeError(HostError::OutOfMemory, YARBO_HERE));
  }
  if (!r.IsOk())
  {
    DiscardTable(cls);
    return r;
  }
  // Set last, so `FindMTable` gives nothing out while slots may still be empty.
  cls->_finalized = true;
  return Ok();
}

MethodEntry* GetOrCreateMTable(ClassObject* cls, const Id& interfaceId)
{
  // Asks only for a table, not for a finalized class, so it already works while the fillers run.
  // Despite the name nothing is created: an interface without a part gives null.
  if (!cls || !cls->_table)
    return nullptr;
  const Int index = FindPart(cls->_parts, interfaceId);
  return index >= 0 ? cls->_table + cls->_parts[index]._first : nullptr;
}

const MethodEntry* FindMTable(const ClassHead* head, const Id& interfaceId)
{
  // The flag must be tested before the cast, since only a head that carries it is taken for the
  // start of a `ClassObject`.
  if (!head || !(head->_flags & CLASSHEAD_HOST))
    return nullptr;
  const auto* cls = reinterpret_cast<const ClassObject*>(head);
  if (!cls->_finalized)
    return nullptr;
  const Int index = FindPart(cls->_parts, interfaceId);
  return index >= 0 ? cls->_table + cls->_parts[index]._first : nullptr;
}

} // namespace yarbo::host
