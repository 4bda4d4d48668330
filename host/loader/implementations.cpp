/*
 * Starts the implementations that a binary exports and ends them again. Each has its method table
 * filled and checked and is then initialized; those that succeed join both the caller's list and a
 * shared list searched by id, while a failed one is reported and skipped. Ending works backwards
 * through the caller's list. The mutex covers only the shared list and is not held while an
 * implementation's own functions run, so these may do lookups.
 */
#include "host/loader/implementations.h"

#include <algorithm>
#include <mutex>

#include "host/errors/errors.h"
#include "host/loader/record_walk.h"
#include "host/objects/interfaces.h"
#include "host/text/format.h"
#include "yarbo/diagnostics.h"

namespace yarbo::host {
namespace {

std::mutex g_mutex;
std::vector<const ImplementationDefinition*> g_published;

void ReportFailedInitialization(const ImplementationDefinition& implementation, const Error& error)
{
  const FormatArg args[] = {FormatArg(implementation._name ? implementation._name : "unnamed"),
                            FormatArg(implementation._id), FormatArg(error)};
  DiagnosticOutput(OUTPUT_WARNING, FormatToUtf8("could not initialize @ (@): @", args, 3).c_str(), 0, nullptr);
}

Result<void> CheckTable(const ImplementationDefinition& implementation)
{
  const InterfaceDeclaration* interface = implementation._interface;
  // The slot count must equal the declared one, because a shorter table would let callers read
  // past its end.
  if (!interface || !implementation._slots || !implementation._fillMethodTable ||
      GetInterfaceSlotCount(*interface) != implementation._slotCount)
    return MakeIllegalArgument("its table does not match the declaration of its interface", {});
  for (Int slot = 0; slot < implementation._slotCount; ++slot)
    if (!implementation._slots[slot])
      return MakeIllegalArgument("its method table leaves slot @ empty", {slot});
  return Ok();
}

Result<void> Initialize(ImplementationDefinition& implementation)
{
  // Filling comes before the check, which looks at the filled slots. The nulls that the check
  // refuses therefore have to be tested here too.
  if (implementation._fillMethodTable && implementation._slots)
    implementation._fillMethodTable(implementation._slots);
  if (Result<void> checked = CheckTable(implementation); !checked.IsOk())
    return checked;
  // Set before `_initialize` runs, so that function already finds its own table in place.
  implementation._value = implementation._slots;
  // Without an initializer, a table that passed the check is enough for success.
  return implementation._initialize ? implementation._initialize() : Ok();
}

} // namespace

std::vector<ImplementationDefinition*> InitializeImplementations(const ExportRecord& exported)
{
  std::vector<ImplementationDefinition*> published;
  for (RecordHead* record : AllDefinitions(exported))
  {
    if (record->_kind != RECORD_IMPLEMENTATION)
      continue;
    auto& implementation = *static_cast<ImplementationDefinition*>(record);
    if (Result<void> result = Initialize(implementation); !result.IsOk())
    {
      ReportFailedInitialization(implementation, result.GetError());
      continue;
    }
    published.push_back(&implementation);
    std::lock_guard lock(g_mutex);
    // Added only after initialization has succeeded, so a lookup cannot return an implementation
    // that is still starting.
    g_published.push_back(&implementation);
  }
  return published;
}

void EndImplementations(std::vector<ImplementationDefinition*>& published)
{
  // Last started, first ended: A, B, C are freed as C, B, A, so a later one can still use an
  // earlier one while it ends.
  for (auto it = published.rbegin(); it != published.rend(); ++it)
  {
    {
      std::lock_guard lock(g_mutex);
      // Removed from the shared list before `_free` runs, so no new lookup can find it. Pointers
      // returned earlier are not tracked.
      std::erase(g_published, *it);
    }
    if ((*it)->_free)
      (*it)->_free();
  }
  // Emptied so that a second call does not free anything twice.
  published.clear();
}

const ImplementationDefinition* FindPublishedImplementation(const Id& id)
{
  std::lock_guard lock(g_mutex);
  // If two implementations share an id, the one published first is returned.
  for (const ImplementationDefinition* implementation : g_published)
    if (implementation->_id == id)
      return implementation;
  return nullptr;
}

} // namespace yarbo::host
