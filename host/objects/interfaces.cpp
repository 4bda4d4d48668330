/*
 * Keeps a process-wide list of interface declarations, from which slot counts, method names and
 * bases are read. Registering checks a record by itself, then takes the mutex and compares it with
 * the known records before its address is appended; lookups scan the same list from the front.
 * Records are not copied, so pointers handed out are good only as long as their owner keeps the
 * record. Several records may share an identifier if their slot counts and bases agree.
 */
#include "host/objects/interfaces.h"

#include <mutex>

#include "yarbo/basearray.h"
#include "yarbo/error_interface.h"
#include "yarbo/object_interface.h"
#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {
namespace {

// Guards `g_declarations`. The functions that only read a given declaration do not take it.
std::mutex g_mutex;
BaseArray<const InterfaceDeclaration*> g_declarations;

Int CountNames(const char* names)
{
  Int count = 0;
  // The names lie one after another, each ended by a zero, and an empty name ends the list: "A@1",
  // "B@2", "" moves `p` by 4 twice and counts 2.
  for (const char* p = names; *p; p += std::char_traits<char>::length(p) + 1)
    ++count;
  return count;
}

Bool SameBases(const InterfaceDeclaration& a, const InterfaceDeclaration& b)
{
  const Int count = GetInterfaceBaseCount(a);
  if (count != GetInterfaceBaseCount(b))
    return false;
  // Order counts: the same bases listed in another order are a mismatch.
  for (Int i = 0; i < count; ++i)
    if (!(GetInterfaceBase(a, i)->_id == GetInterfaceBase(b, i)->_id))
      return false;
  return true;
}

template <std::size_t N> Result<void> Refuse(const char (&format)[N], const InterfaceDeclaration& declaration)
{
  return MakeError(HostError::IllegalArgument, YARBO_HERE, Format(format, {FormatArg(declaration._id)}));
}

// Under the mutex.
Int IndexOf(const InterfaceDeclaration& declaration)
{
  // Looks for the record's address, so another record with the same identifier is not found.
  for (Int i = 0; i < g_declarations.GetCount(); ++i)
    if (g_declarations[i] == &declaration)
      return i;
  return -1;
}

} // namespace

Int GetInterfaceSlotCount(const InterfaceDeclaration& declaration)
{
  return declaration._methodNames ? CountNames(declaration._methodNames) : 0;
}

std::string_view GetInterfaceMethodName(const InterfaceDeclaration& declaration, Int slot)
{
  if (!declaration._methodNames || slot < 0)
    return {};
  const char* p = declaration._methodNames;
  // Stops at the empty name that ends the list, so a slot past the last one falls through to the
  // empty result. The returned view points into the declaration's own text.
  for (Int i = 0; *p; ++i, p += std::char_traits<char>::length(p) + 1)
    if (i == slot)
      return p;
  return {};
}

Result<void> RegisterInterfaceDeclaration(const InterfaceDeclaration& declaration)
{
  if (!declaration._methodNames)
    return Refuse("interface @ has no method names", declaration);
  if ((declaration._flags & INTERFACE_FLAG_SINGLE_BASE) && !declaration._base)
    return Refuse("interface @ has no record of its base", declaration);
  std::lock_guard lock(g_mutex);
  if (IndexOf(declaration) >= 0)
    return Refuse("interface @ is already registered", declaration);
  for (Int i = 0; i < g_declarations.GetCount(); ++i)
  {
    const InterfaceDeclaration& known = *g_declarations[i];
    // The name texts are not compared, only their number. An equal record, such as one from a
    // second module, is accepted and gets its own entry, which must be unregistered separately.
    if (known._id == declaration._id &&
        (GetInterfaceSlotCount(known) != GetInterfaceSlotCount(declaration) || !SameBases(known, declaration)))
      return Refuse("interface @ is already declared with other methods or bases", declaration);
  }
  const Int count = g_declarations.GetCount();
  if (!g_declarations.Resize(count + 1, YARBO_HERE))
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  g_declarations[count] = &declaration;
  return Ok();
}

Result<void> UnregisterInterfaceDeclaration(const InterfaceDeclaration& declaration)
{
  std::lock_guard lock(g_mutex);
  const Int index = IndexOf(declaration);
  if (index < 0)
    return Refuse("interface @ is not registered", declaration);
  const Int count = g_declarations.GetCount();
  // Moves the later entries down instead of filling the gap with the last one. This keeps
  // registration order, so `FindInterfaceDeclaration` next finds the oldest remaining record of an
  // identifier.
  for (Int i = index; i + 1 < count; ++i)
    g_declarations[i] = g_declarations[i + 1];
  (void)g_declarations.Resize(count - 1, YARBO_HERE);
  return Ok();
}

const InterfaceDeclaration* FindInterfaceDeclaration(const Id& id)
{
  std::lock_guard lock(g_mutex);
  for (Int i = 0; i < g_declarations.GetCount(); ++i)
    if (g_declarations[i]->_id == id)
      return g_declarations[i];
  return nullptr;
}

const InterfaceDeclaration* const* GetHostInterfaceDeclarations()
{
  // The closing null ends the loop in `StartHostObjectSystem`, so new declarations go before it.
  static const InterfaceDeclaration* const declarations[] = {
    &g_ObjectInterfaceDeclaration, &g_ErrorInterfaceDeclaration, &g_ObserverObjectInterfaceDeclaration,
    &g_DataDictionaryObjectInterfaceDeclaration, nullptr};
  return declarations;
}

} // namespace yarbo::host
