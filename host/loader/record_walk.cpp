#include "host/loader/record_walk.h"

#include <algorithm>

#include "host/errors/errors.h"
#include "yarbo/binary_glue.h"
#include "yarbo/class_interface.h"
#include "yarbo/definitions.h"
#include "yarbo/interned_id.h"
#include "yarbo/static_interface.h"

namespace yarbo::host {
namespace {

// No module has anywhere near this many records in one list; a longer list is a cycle or junk.
constexpr Int kMaxListLength = 1 << 16;

// The links of the lists.
constexpr auto kNextInChain = [](ModuleRecord* m) { return m->_chainNext; };
constexpr auto kNextFile = [](SourceFileRecord* f) { return static_cast<SourceFileRecord*>(f->_next); };
constexpr auto kNextRecord = [](RecordHead* r) { return r->_next; };
constexpr auto kNextUse = [](HeaderUseRecord* u) { return u->_next; };
constexpr auto kNextHolder = [](InternedIdHolder* h) { return h->_next; };

// Returns at most 65536 items. A cycle of three records gives 65536 repeating pointers instead of
// an endless loop, and a null first item gives an empty vector.
template <typename T, typename Next> std::vector<T*> Collect(T* first, Next next)
{
  std::vector<T*> items;
  for (T* item = first; item && static_cast<Int>(items.size()) < kMaxListLength; item = next(item))
    items.push_back(item);
  return items;
}

template <typename T> std::vector<T*> Reversed(std::vector<T*> items)
{
  std::reverse(items.begin(), items.end());
  return items;
}

// Uses the same limit as Collect: 65536 items pass and the 65537th fails, so Collect never cuts
// short a list that passed here.
template <typename T, typename Next> Bool IsFinite(T* first, Next next)
{
  Int length = 0;
  for (T* item = first; item; item = next(item))
    if (++length > kMaxListLength)
      return false;
  return true;
}

// The bytes of a definition that the loader reads: those of every record type it takes it for.
UInt ReadSize(const RecordHead& definition)
{
  UInt size = sizeof(RecordHead);
  auto takenFor = [&size](UInt bytes) { size = std::max(size, bytes); };
  if (definition._flags & RECORD_MARK_STARTABLE)
    takenFor(sizeof(StartableDefinition));
  if (definition._kind == RECORD_HOST_INTERFACE)
    takenFor(sizeof(HostInterfaceUseRecord));
  if (definition._kind == RECORD_REGISTRY)
    takenFor(sizeof(RegistryDefinition));
  if (definition._kind == RECORD_IMPLEMENTATION)
    takenFor(sizeof(ImplementationDefinition));
  if (definition._kind == RECORD_VALUE && definition._id == kBinaryGlueId)
    takenFor(sizeof(BinaryGlueRecord));
  return size;
}

// Follows the record pointers from an export record through those that lie in the segments;
// remembers the first that does not.
class Places
{
public:
  explicit Places(const LoadedSegments& segments) : _segments(segments) {}

  Result<void> Check(const ExportRecord& exported)
  {
    (void)HoldList(exported._chain, kNextInChain, [this](ModuleRecord& module) { return HoldModule(module); });
    if (!_misplaced)
      return Ok();
    if (_misaligned)
      return MakeIllegalArgument("its record pointer @ is not aligned for its record", {_misplaced});
    return MakeIllegalArgument("its record pointer @ lies outside its loaded segments", {_misplaced});
  }

private:
  // True when `record` is null, or its `size` bytes lie aligned inside the segments.
  Bool Hold(const void* record, UInt size, UInt alignment)
  {
    if (!record || _segments.Holds(record, size, alignment))
      return true;
    _misplaced = record;
    _misaligned = reinterpret_cast<UInt>(record) % alignment != 0;
    return false;
  }
  template <typename Record> Bool Hold(const Record* record) { return Hold(record, sizeof(Record), alignof(Record)); }
  // True when every record of the list, up to the longest list, is held and passes `each`.
  template <typename Record, typename Next, typename Each> Bool HoldList(Record* first, Next next, Each each)
  {
    Int length = 0;
    for (Record* record = first; record && length <= kMaxListLength; record = next(record), ++length)
      if (!Hold(record) || !each(*record))
        return false;
    return true;
  }
  Bool HoldModule(ModuleRecord& module)
  {
    return HoldList(module._declarations, kNextRecord,
                    [this](RecordHead& declaration) { return HoldDeclaration(declaration); }) &&
           HoldList(module._internIds, kNextHolder,
                    [this](InternedIdHolder& holder) { return Hold(holder._target); }) &&
           HoldList(module._sourceFiles, kNextFile, [this](SourceFileRecord& file) { return HoldFile(file); });
  }
  Bool HoldFile(SourceFileRecord& file)
  {
    return HoldList(file._firstDefinition, kNextRecord,
                    [this](RecordHead& definition) { return HoldDefinition(definition); }) &&
           HoldList(file._uses, kNextUse, [this](HeaderUseRecord& use) { return Hold(use._declaration); });
  }
  // A definition as far as the loader reads it, and the host-interface table a use points to.
  Bool HoldDefinition(const RecordHead& definition)
  {
    if (!Hold(&definition, ReadSize(definition), alignof(RecordHead)))
      return false;
    return definition._kind != RECORD_HOST_INTERFACE ||
           Hold(static_cast<const HostInterfaceUseRecord&>(definition)._reference);
  }
  // A declaration, and the source file through which the hook finds its module.
  Bool HoldDeclaration(const RecordHead& declaration)
  {
    const UInt size = declaration._kind == RECORD_INTERFACE ? sizeof(InterfaceDeclaration) : sizeof(DeclarationRecord);
    if (!Hold(&declaration, size, alignof(RecordHead)))
      return false;
    const auto* file = static_cast<const SourceFileRecord*>(declaration._owner);
    return Hold(file) && (!file || file->_kind != RECORD_SOURCE_FILE || Hold(file->_module));
  }

  const LoadedSegments& _segments;
  const void* _misplaced = nullptr;
  Bool _misaligned = false;
};

} // namespace

std::vector<ModuleRecord*> ChainFromHead(const ExportRecord& exported)
{
  return Collect(exported._chain, kNextInChain);
}

std::vector<ModuleRecord*> ChainInLinkOrder(const ExportRecord& exported)
{
  return Reversed(ChainFromHead(exported));
}

std::vector<SourceFileRecord*> SourceFilesInLinkOrder(const ModuleRecord& module)
{
  return Reversed(Collect(module._sourceFiles, kNextFile));
}

std::vector<RecordHead*> DefinitionsOf(const SourceFileRecord& file)
{
  return Collect(file._firstDefinition, kNextRecord);
}

std::vector<RecordHead*> DeclarationsInOrder(const ModuleRecord& module)
{
  return Reversed(Collect(module._declarations, kNextRecord));
}

std::vector<HeaderUseRecord*> HeaderUsesInOrder(const SourceFileRecord& file)
{
  return Reversed(Collect(file._uses, kNextUse));
}

std::vector<RecordHead*> AllDefinitions(const ExportRecord& exported)
{
  std::vector<RecordHead*> definitions;
  for (ModuleRecord* module : ChainInLinkOrder(exported))
    for (SourceFileRecord* file : SourceFilesInLinkOrder(*module))
      for (RecordHead* definition : DefinitionsOf(*file))
        definitions.push_back(definition);
  return definitions;
}

Result<void> CheckRecordPlaces(const ExportRecord& exported, const LoadedSegments& segments)
{
  return Places(segments).Check(exported);
}

Result<void> CheckRecordChain(const ExportRecord& exported)
{
  if (!IsFinite(exported._chain, kNextInChain))
    return MakeIllegalArgument("the chain of module and framework records does not end", {});
  for (ModuleRecord* module : ChainFromHead(exported))
  {
    if (module->_kind != RECORD_MODULE || module->_export != &exported)
      return MakeIllegalArgument("record @ in the chain is no module or framework record of this module",
                                 {module->_id});
    if (!IsFinite(module->_sourceFiles, kNextFile) || !IsFinite(module->_declarations, kNextRecord))
      return MakeIllegalArgument("a list of record @ does not end", {module->_id});
    for (SourceFileRecord* file : SourceFilesInLinkOrder(*module))
    {
      if (file->_kind != RECORD_SOURCE_FILE || file->_module != module)
        return MakeIllegalArgument("record @ in the source files of @ is no source file of it",
                                   {file->_id, module->_id});
      if (!IsFinite(file->_firstDefinition, kNextRecord) || !IsFinite(file->_uses, kNextUse))
        return MakeIllegalArgument("a list of source file @ of @ does not end", {file->_id, module->_id});
      for (RecordHead* definition : DefinitionsOf(*file))
        if (definition->_owner != file)
          return MakeIllegalArgument("definition @ of source file @ names another owner", {definition->_id, file->_id});
    }
  }
  return Ok();
}

} // namespace yarbo::host
