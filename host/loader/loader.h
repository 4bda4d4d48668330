// The module loader: loads a module's shared object, activates it and unloads it again.
//
// Load: the file is checked first (host/platform/shared_object_check.h), then opened by that
// path with `dlopen` (a bare name is taken relative to the working directory, never searched for;
// RTLD_NOW | RTLD_LOCAL, in sanitizer builds also RTLD_NODELETE, so that leak reports can
// still name the module's code), which runs the module's static initialisers.
// Activation, in this order: check word 0 of `g_yarbo` (23004) and the record chain; store the
// initializer hook in word 5; fill the module's host-interface tables (kind-3 records); register
// its interface declarations; create the registries it defines, with the element types its
// accessors give; resolve its registry declarations; run its initialization steps
// "configuration" and "cpuidinit"; start its startable definitions (registry entries, data-type
// registrations, classes, prototypes) in link order; resolve its value and class declarations.
// Unload: end the started definitions in reverse, clear what was resolved, unregister the
// interface declarations and the configuration, run the module's at-exit functions (last
// registered first), then `dlclose`.
//
// A module that fails the file check or cannot be loaded, lacks `g_yarbo`, has a `g_yarbo` that
// is no data object the size of an export record or that lies outside the module's loaded
// segments, has another word 0, a record pointer that is misaligned or leads outside those
// segments (record_walk.h), a malformed chain, no binary glue record, or a failing
// initialization step is refused with an illegal-argument error (an out-of-memory error on the
// way is passed on as it is); whatever its activation had done is undone and nothing stays loaded. A definition whose
// start fails is reported
// ("could not start @: @", a warning) and stays unstarted; the rest of the module is activated.
//
// Registries that a module defines belong to the host from then on and outlive the module.
//
//   Result<LoadedModule*> loaded = LoadModule(path);
//   if (!loaded.IsOk()) ...;
//   UnloadModule(loaded.GetValue());
#pragma once

#include <vector>

#include "yarbo/binary_glue.h"
#include "yarbo/records.h"
#include "yarbo/result.h"

namespace yarbo::host {

struct LoadedModule;

struct LoadOptions
{
  // "Interface::Method" of one host-interface slot to leave unresolved in the module's tables.
  const char* _unresolvedSlot = nullptr;
};

Result<LoadedModule*> LoadModule(const char* path, const LoadOptions& options = {});

// Activates a module whose records are already in this process (linked in rather than
// loaded); `UnloadModule` then ends it without closing anything.
Result<LoadedModule*> ActivateModule(ExportRecord& exported, const char* name, const LoadOptions& options = {});

// The unload up to the module's at-exit functions: the started definitions are ended, what was
// resolved cleared, the interface declarations and the configuration unregistered.
void EndModule(LoadedModule& module);

// Everything of the unload but `dlclose`: `EndModule` when not done yet, then the module's
// at-exit functions. The module stays mapped, so that its statics can be looked at after their
// release. Does nothing the second time.
void DeactivateModule(LoadedModule& module);

// Deactivates the module when it is still active, closes it and forgets it.
void UnloadModule(LoadedModule* module);

ExportRecord& GetExportRecord(const LoadedModule& module);
const BinaryGlueRecord& GetBinaryGlue(const LoadedModule& module);
// The module's host-interface use records, in the order of its tables.
std::vector<HostInterfaceUseRecord*> GetHostInterfaceUses(const LoadedModule& module);

// Modules loaded or activated and not yet unloaded.
Int GetLoadedModuleCount();

// The initializer hook stored in word 5: resolves a declaration (by identifier and kind,
// against the started definitions of the active modules, then the host's registries of classes
// and data types) or starts a startable definition that has not been started. True when the
// record has its value (or is started) afterwards.
Bool InitializeRecord(RecordHead* record);

} // namespace yarbo::host
