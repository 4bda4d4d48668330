#include "host/objects/interfaces.h"

#include <mutex>

#include "yarbo/basearray.h"
#include "yarbo/error_interface.h"
#include "yarbo/object_interface.h"
#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {
namespace {

std::mutex g_mutex;
BaseArray<const InterfaceDeclaration*> g_declarations;

constexpr Id kObjectInterfaceBases[] = {ObjectInterface::kId};

InterfaceDeclaration MakeDeclaration(const Id& id, UInt32 flags, const char* names, const char* name, const Id* bases,
                                     Int baseCount, Int methodCount)
{
  InterfaceDeclaration d{};
  d._kind = RECORD_INTERFACE;
  d._id = id;
  d._flags = flags | RECORD_FLAG_DECLARATION | (baseCount == 1 ? 0x400 : 0);
  d._methodNames = names;
  d._name = name;
  d._bases = bases;
  d._baseCount = baseCount;
  d._methodCount = methodCount;
  return d;
}

const InterfaceDeclaration g_objectInterface =
  MakeDeclaration(ObjectInterface::kId, 0x30000000, ObjectInterface::kMethodNames, "yarbo.ObjectInterface", nullptr, 0,
                  ObjectInterface::kSlotCount);
const InterfaceDeclaration g_errorInterface =
  MakeDeclaration(ErrorInterface::kId, 0x50000000, ErrorInterface::kMethodNames, "yarbo.ErrorInterface",
                  kObjectInterfaceBases, 1, ErrorInterface::kSlotCount);

Int CountNames(const char* names)
{
  Int count = 0;
  for (const char* p = names; *p; p += std::char_traits<char>::length(p) + 1)
    ++count;
  return count;
}

Bool SameBases(const InterfaceDeclaration& a, const InterfaceDeclaration& b)
{
  if (a._baseCount != b._baseCount)
    return false;
  for (Int i = 0; i < a._baseCount; ++i)
    if (!(a._bases[i] == b._bases[i]))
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
  for (Int i = 0; i < g_declarations.GetCount(); ++i)
    if (g_declarations[i] == &declaration)
      return i;
  return -1;
}

} // namespace

Int GetInterfaceSlotCount(const InterfaceDeclaration& declaration)
{
  return declaration._methodNames ? CountNames(declaration._methodNames) : declaration._methodCount;
}

std::string_view GetInterfaceMethodName(const InterfaceDeclaration& declaration, Int slot)
{
  if (!declaration._methodNames || slot < 0)
    return {};
  const char* p = declaration._methodNames;
  for (Int i = 0; *p; ++i, p += std::char_traits<char>::length(p) + 1)
    if (i == slot)
      return p;
  return {};
}

Result<void> RegisterInterfaceDeclaration(const InterfaceDeclaration& declaration)
{
  if (declaration._methodNames && declaration._methodCount != 0 &&
      declaration._methodCount != CountNames(declaration._methodNames))
    return Refuse("interface @ counts other methods than it names", declaration);
  if (declaration._baseCount < 0 || (declaration._baseCount > 0 && !declaration._bases))
    return Refuse("interface @ has no list of its bases", declaration);
  std::lock_guard lock(g_mutex);
  if (IndexOf(declaration) >= 0)
    return Refuse("interface @ is already registered", declaration);
  for (Int i = 0; i < g_declarations.GetCount(); ++i)
  {
    const InterfaceDeclaration& known = *g_declarations[i];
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

const InterfaceDeclaration& GetObjectInterfaceDeclaration()
{
  return g_objectInterface;
}

const InterfaceDeclaration& GetErrorInterfaceDeclaration()
{
  return g_errorInterface;
}

} // namespace yarbo::host
