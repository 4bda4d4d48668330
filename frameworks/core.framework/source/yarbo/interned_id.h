// Interned identifiers: one shared host object per identifier text, with the count word in front
// of it like every host block. A module names the identifiers it wants interned through
// holders on its framework record's list; at activation the host interns each text and stores
// one reference in the holder's target; at unload the holder's release drops that reference.
//
//   const InternedId* s_fogColor;
//   InternedIdHolder s_fogColorHolder;
//   RegisterInternedId(g_fooFramework, s_fogColorHolder, s_fogColor, "net.yarbo.foo.fog_color");
#pragma once

#include "yarbo/id.h"
#include "yarbo/records.h"

namespace yarbo {

// The host's object: its identifier, whose characters follow the object in the same block.
struct InternedId
{
  Id _id;
};

// Three words: the target, the identifier text, the next holder of the framework's list.
struct InternedIdHolder
{
  const InternedId** _target;
  const char* _text;
  InternedIdHolder* _next;
};

// Clears `target`, fills `holder` and pushes it onto the head of `framework`'s list of
// identifiers to intern, and registers `ReleaseInternedId` for it at unload. A holder that is
// already linked stops the program.
void RegisterInternedId(ModuleRecord& framework, InternedIdHolder& holder, const InternedId*& target, const char* text);

// The release at unload: when the target holds an object, drops its reference (the last frees it
// through `SystemInterface::PrivateFreeInternedId`) and clears the target.
void ReleaseInternedId(void* holder);

} // namespace yarbo
