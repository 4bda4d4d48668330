// The static-interface implementations that active modules publish (yarbo/static_interface.h).
//
// At activation the loader fills and initializes a module's implementation records in link
// order. An implementation whose table does not match its interface's declaration, leaves a
// slot empty or whose initialization fails is reported ("could not initialize @ (@): @", a
// warning) and stays unpublished; the activation goes on, as it does for an optional back end.
// At unload the loader withdraws the module's published implementations in reverse and runs
// their free steps.
#pragma once

#include <vector>

#include "yarbo/records.h"
#include "yarbo/static_interface.h"

namespace yarbo::host {

// Initializes the implementations of `exported`; gives the published ones, in order.
std::vector<ImplementationDefinition*> InitializeImplementations(const ExportRecord& exported);

// Withdraws `published` in reverse, running their free steps, and empties it.
void EndImplementations(std::vector<ImplementationDefinition*>& published);

// The first published implementation of interface `id`, or null. Its table stays valid until
// its module is unloaded.
const ImplementationDefinition* FindPublishedImplementation(const Id& id);

} // namespace yarbo::host
