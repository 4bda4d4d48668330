// The at-exit list of the binary; constant-initialised, so that static initialisers of any
// source file may register before this file's own static initialisation.
#include "yarbo/at_exit.h"

#include <cstdlib>

#include "yarbo/diagnostics.h"
#include "yarbo/records.h"
#include "yarbo/system_interface.h"
#include "yarbo/text.h"

namespace yarbo {
namespace {

// Keeps cleanup callbacks in a fixed array that RegisterAtExit fills and RunAtExitFunctions
// empties from the end, last registered first. g_count is both the number of pending entries and
// the next free index.
constinit AtExitEntry g_entries[kMaxAtExitEntries] = {};
constinit Int g_count = 0;

void CallPlainFunction(void* function)
{
  reinterpret_cast<void (*)()>(function)();
}

void ReleaseId(Id& id)
{
  // Must come before the reset below, which overwrites the pointer to the block.
  if (id.OwnsChars())
    ReleaseBlock(id._chars);
  id = Id{};
}

} // namespace

void RegisterAtExit(void (*function)(void*), void* subject)
{
  if (g_count == kMaxAtExitEntries)
  {
    DiagnosticOutput(OUTPUT_CRITICAL, "Too many functions registered to run at unload", 0, nullptr);
    YARBO_STOP();
    std::abort();
  }
  g_entries[g_count++] = AtExitEntry{function, subject};
}

void RegisterAtExit(void (*function)())
{
  // The function pointer travels as the subject; CallPlainFunction casts it back to its real type.
  RegisterAtExit(CallPlainFunction, reinterpret_cast<void*>(function));
}

const AtExitEntry* GetAtExitEntries(Int& count)
{
  count = g_count;
  return g_entries;
}

void RunAtExitFunctions()
{
  while (g_count > 0)
  {
    // Copied out and its slot freed before the call, so a callback that registers another reuses
    // this slot and the loop runs that one next.
    const AtExitEntry entry = g_entries[--g_count];
    g_entries[g_count] = AtExitEntry{};
    entry._function(entry._subject);
  }
}

void ReleaseStaticId(void* id)
{
  ReleaseId(*static_cast<Id*>(id));
}

void ReleaseIdentifierConstant(void* id)
{
  ReleaseId(*static_cast<Id*>(id));
}

} // namespace yarbo
