// The host runtime's start and its implementations of the host interfaces.
//
// `StartHostRuntime` fills the host's own interface tables, so that host code and tests call
// through the same tables as modules do. The loader copies the implementation tables into a
// module's tables at activation; a null slot of an implementation table stays unresolved.
#pragma once

#include "yarbo/base.h"
#include "yarbo/host_interface.h"
#include "yarbo/id.h"

namespace yarbo::host {

struct Implementation
{
  Id _id;
  const void* const* _slots;
  Int _slotCount;
};

// Idempotent; called by every entry point of the host (the tool, the loader, the tests).
void StartHostRuntime();

// Live blocks with the host's registries back in their state at start. Registries that a
// module defines outlive its unload (see host/loader/loader.h), so what a module leaves behind
// shows as the difference of two counts; the thread's current error is counted as it is. When
// the registries cannot start again, their error becomes the thread's current error.
Int CountLiveBlocksWithFreshRegistries();

// The host's implementation of interface `id`, or null.
const Implementation* FindImplementation(const Id& id);

// Copies the non-null slots of every implementation into the tables of `references`
// (a binary's list of host-interface uses). `skip` names one "Interface::Method" slot to leave
// unresolved, for tests; null fills all.
void FillInterfaceTables(HostInterfaceReference* references, const char* skip = nullptr);

} // namespace yarbo::host
