// Reading a module's records: the chain of module and framework records that hangs off the
// export record, their source files, definitions, declarations and header uses, in the orders
// in which static initialisation made them.
//
//   for (ModuleRecord* module : ChainInLinkOrder(exported))
//     for (SourceFileRecord* file : SourceFilesInLinkOrder(*module)) ...
#pragma once

#include <vector>

#include "host/loader/loaded_segments.h"
#include "yarbo/records.h"
#include "yarbo/result.h"

namespace yarbo::host {

// The chain as it hangs off word 1: the record declared last first.
std::vector<ModuleRecord*> ChainFromHead(const ExportRecord& exported);
// The chain in the order of declaration (link order).
std::vector<ModuleRecord*> ChainInLinkOrder(const ExportRecord& exported);
// A record's source files in link order (its list holds them newest first).
std::vector<SourceFileRecord*> SourceFilesInLinkOrder(const ModuleRecord& module);
// A source file's definitions in registration order.
std::vector<RecordHead*> DefinitionsOf(const SourceFileRecord& file);
// A record's declarations in order of declaration (its list holds them newest first).
std::vector<RecordHead*> DeclarationsInOrder(const ModuleRecord& module);
// A source file's header uses in order of recording.
std::vector<HeaderUseRecord*> HeaderUsesInOrder(const SourceFileRecord& file);

// Every definition of the module, in link order of modules, files and definitions.
std::vector<RecordHead*> AllDefinitions(const ExportRecord& exported);

// Checks that every record pointer the loader follows from the export record (the lists below
// and what their records point to as far as the loader reads it) is null or lies, aligned, with
// the whole record it reads inside `segments`; each list is followed only through records that
// do, and no further than any real list is long. Illegal-argument error naming the first
// pointer that does not, e.g. "its record pointer 0x10 lies outside its loaded segments".
Result<void> CheckRecordPlaces(const ExportRecord& exported, const LoadedSegments& segments);

// Checks that the lists are what the record routines make: finite, of the right kinds, and
// each record pointing back to its owner. Illegal-argument error with the fault otherwise.
Result<void> CheckRecordChain(const ExportRecord& exported);

} // namespace yarbo::host
