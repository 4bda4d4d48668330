/*
 * Copies the linked lists of a module's records into vectors, reversed where the list runs newest
 * first, so that callers see link order. The walks stop silently at a length limit and therefore
 * end even on a cycle; CheckRecordChain is what reports such a list as an error, and the loader
 * calls it before it walks the records for anything else. The vectors hold plain pointers, and the
 * records stay the module's own.
 */
#include "host/loader/record_walk.h"

#include <algorithm>

#include "host/errors/errors.h"

namespace yarbo::host {
namespace {

// No module has anywhere near this many records in one list; a longer list is a cycle or junk.
constexpr Int kMaxListLength = 1 << 16;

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

} // namespace

std::vector<ModuleRecord*> ChainFromHead(const ExportRecord& exported)
{
  return Collect(exported._chain, [](ModuleRecord* m) { return m->_chainNext; });
}

std::vector<ModuleRecord*> ChainInLinkOrder(const ExportRecord& exported)
{
  return Reversed(ChainFromHead(exported));
}

std::vector<SourceFileRecord*> SourceFilesInLinkOrder(const ModuleRecord& module)
{
  return Reversed(
    Collect(module._sourceFiles, [](SourceFileRecord* f) { return static_cast<SourceFileRecord*>(f->_next); }));
}

std::vector<RecordHead*> DefinitionsOf(const SourceFileRecord& file)
{
  // Not reversed, unlike the other lists of a file or module, since this one is already in
  // registration order.
  return Collect(file._firstDefinition, [](RecordHead* r) { return r->_next; });
}

std::vector<RecordHead*> DeclarationsInOrder(const ModuleRecord& module)
{
  return Reversed(Collect(module._declarations, [](RecordHead* r) { return r->_next; }));
}

std::vector<HeaderUseRecord*> HeaderUsesInOrder(const SourceFileRecord& file)
{
  return Reversed(Collect(file._uses, [](HeaderUseRecord* u) { return u->_next; }));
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

// Tests each list for an end before walking it, and stops at the first fault.
Result<void> CheckRecordChain(const ExportRecord& exported)
{
  if (!IsFinite(exported._chain, [](ModuleRecord* m) { return m->_chainNext; }))
    return MakeIllegalArgument("the chain of module and framework records does not end", {});
  for (ModuleRecord* module : ChainFromHead(exported))
  {
    // The way back to the export record matters as much as the kind: the loader finds the module
    // of a record by going from its owner file to the module record and on to `_export`.
    if (module->_kind != RECORD_MODULE || module->_export != &exported)
      return MakeIllegalArgument("record @ in the chain is no module or framework record of this module",
                                 {module->_id});
    if (!IsFinite(module->_sourceFiles, [](SourceFileRecord* f) { return static_cast<SourceFileRecord*>(f->_next); }) ||
        !IsFinite(module->_declarations, [](RecordHead* r) { return r->_next; }))
      return MakeIllegalArgument("a list of record @ does not end", {module->_id});
    for (SourceFileRecord* file : SourceFilesInLinkOrder(*module))
    {
      if (file->_kind != RECORD_SOURCE_FILE || file->_module != module)
        return MakeIllegalArgument("record @ in the source files of @ is no source file of it",
                                   {file->_id, module->_id});
      if (!IsFinite(file->_firstDefinition, [](RecordHead* r) { return r->_next; }) ||
          !IsFinite(file->_uses, [](HeaderUseRecord* u) { return u->_next; }))
        return MakeIllegalArgument("a list of source file @ of @ does not end", {file->_id, module->_id});
      // The hook reaches a definition's module through `_owner`, so a wrong owner would start it
      // for another module or for none.
      for (RecordHead* definition : DefinitionsOf(*file))
        if (definition->_owner != file)
          return MakeIllegalArgument("definition @ of source file @ names another owner", {definition->_id, file->_id});
    }
  }
  return Ok();
}

} // namespace yarbo::host
