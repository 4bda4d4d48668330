// The binary's list of functions to run at unload (`RegisterAtExit`).
//
// Static initialisers register what a static has to release; the loader runs the list just
// before it closes the module, last registered first, so that the statics can still be looked
// at after their release. Registration never allocates: the entries live in a fixed static
// table, and a binary that registers more than `kMaxAtExitEntries` is stopped.
//
//   static constinit Id s_ids[2] = {MakeId("a"), MakeId("b")};
//   RegisterAtExit(ReleaseStaticIds<2>, s_ids);
#pragma once

#include <initializer_list>

#include "yarbo/base.h"
#include "yarbo/id.h"

namespace yarbo {

inline constexpr Int kMaxAtExitEntries = 4096;

struct AtExitEntry
{
  void (*_function)(void* subject);
  void* _subject;
};

// Runs `function(subject)` at unload.
void RegisterAtExit(void (*function)(void*), void* subject);

// The registered entries, first registered first; `count` receives their number.
const AtExitEntry* GetAtExitEntries(Int& count);

// Runs the registered functions, last registered first, and empties the list. A function that
// registers another while the list runs has it run in the same pass.
void RunAtExitFunctions();

// The release of one static identifier: frees its characters when it owns them, then clears
// both words.
void ReleaseStaticId(void* id);

// The release of an identifier constant of a family header; the same work as `ReleaseStaticId`,
// kept apart so that a binary's identifier constants can be told from its other identifiers.
void ReleaseIdentifierConstant(void* id);

// The release of a static array of `N` identifiers, each as `ReleaseStaticId`.
template <Int N> void ReleaseStaticIds(void* ids)
{
  for (Int i = 0; i < N; ++i)
    ReleaseStaticId(static_cast<Id*>(ids) + i);
}

} // namespace yarbo
