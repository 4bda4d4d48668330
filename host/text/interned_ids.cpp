/*
 * Keeps one shared object per text in a table that is searched linearly. InternId returns the
 * known object with one more reference or adds a new one; PrivateFreeInternedId removes and frees
 * it after the last release. One mutex covers lookup and count change together, so an object found
 * in the table cannot be freed before its new reference is counted.
 */
#include "host/text/interned_ids.h"

#include <cstring>
#include <mutex>

#include "host/memory/allocator.h"
#include "yarbo/basearray.h"
#include "yarbo/refcount.h"

namespace yarbo::host {
namespace {

std::mutex g_mutex;
BaseArray<InternedId*> g_interned;

// Under the mutex.
Int IndexOf(std::string_view text)
{
  for (Int i = 0; i < g_interned.GetCount(); ++i)
    if (g_interned[i]->_id.GetView() == text)
      return i;
  return -1;
}

} // namespace

Result<const InternedId*> InternId(std::string_view text)
{
  std::lock_guard lock(g_mutex);
  if (const Int index = IndexOf(text); index >= 0)
  {
    AddReference(g_interned[index]);
    return static_cast<const InternedId*>(g_interned[index]);
  }
  const Int count = g_interned.GetCount();
  // One block holds the object, the characters and a closing zero, so a single HostFree releases
  // all of it.
  auto* id = static_cast<InternedId*>(HostAlloc(static_cast<Int>(sizeof(InternedId) + text.size() + 1), YARBO_HERE));
  if (!id || !g_interned.Resize(count + 1, YARBO_HERE))
  {
    HostFree(id);
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  }
  char* chars = reinterpret_cast<char*>(id + 1);
  std::memcpy(chars, text.data(), text.size());
  chars[text.size()] = 0;
  id->_id = MakeId(std::string_view(chars, text.size()));
  g_interned[count] = id;
  return static_cast<const InternedId*>(id);
}

void PrivateFreeInternedId(InternedId* id)
{
  if (!id)
    return;
  std::lock_guard lock(g_mutex);
  // Between the last release and this lock, InternId may have found the object and counted a new
  // reference; then it must stay.
  if (LoadCountWord(id) >= kCountUnit)
    return;
  const Int index = [&] {
    for (Int i = 0; i < g_interned.GetCount(); ++i)
      if (g_interned[i] == id)
        return i;
    return Int(-1);
  }();
  if (index < 0)
    return;
  const Int count = g_interned.GetCount();
  for (Int i = index; i + 1 < count; ++i)
    g_interned[i] = g_interned[i + 1];
  if (count == 1)
    g_interned.Reset(); // an empty table holds no block
  else
    (void)g_interned.Resize(count - 1, YARBO_HERE);
  HostFree(id);
}

Int GetInternedIdCount()
{
  std::lock_guard lock(g_mutex);
  return g_interned.GetCount();
}

} // namespace yarbo::host
