/*
 * Connects interface identifiers to the host's functions. Each implementation table is a constant
 * list of function pointers, and kImplementations pairs its address and slot count with the
 * interface's identifier. FillInterfaceTables walks a binary's linked list of references, looks
 * each identifier up with FindImplementation and copies the slots over by position.
 * StartHostRuntime does this once for the host's own references, before it starts the object
 * system.
 */
#include "host/runtime.h"

#include <cstring>
#include <mutex>

#include "host/errors/errors.h"
#include "host/loader/configuration.h"
#include "host/machine/machine_info.h"
#include "host/math/noise_tables.h"
#include "host/memory/allocator.h"
#include "host/objects/classes.h"
#include "host/objects/object_system.h"
#include "host/platform/dll_interface.h"
#include "host/platform/url.h"
#include "host/registry/data_serialize.h"
#include "host/registry/datatypes.h"
#include "host/registry/registries.h"
#include "host/text/console.h"
#include "host/text/format.h"
#include "host/text/interned_ids.h"
#include "host/text/owned_id.h"
#include "host/text/text.h"
#include "yarbo/class_interface.h"
#include "yarbo/config.h"
#include "yarbo/datatype.h"
#include "yarbo/diagnostics.h"
#include "yarbo/dll_interface.h"
#include "yarbo/noise_interface.h"
#include "yarbo/registry_interface.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"
#include "yarbo/url_interface.h"

namespace yarbo::host {
namespace {

const SystemInterfaceTable kSystem = {
  HostAlloc,
  HostRealloc,
  HostFree,
  HostFreeWithDestructor,
  Output,
  IsDebuggerAttached,
  DebugBreak,
  CreateError,
  SetCurrentError,
  GetCurrentError,
  RegisterConfiguration,
  CopyId,
  ReleaseId,
  PrivateFreeInternedId,
};

const CStringInterfaceTable kCString = {GetAndCacheConstCString, MakeWritableCString, AppendCString, CreateCString,
                                        AppendConstCString};

const StringInterfaceTable kString = {GetAndCacheConstString, MakeWritableString, AppendString,
                                      CreateString,           GetCString,         PrivateEnumToString};

const UrlInterfaceTable kUrl = {AllocUrl,     MakeWritableUrl, SetUrlScheme, SetUrlAuthority, SetUrlPath,
                                GetUrlScheme, GetUrlAuthority, GetUrlPath,   UrlToString,     FreeUrl};

const DllInterfaceTable kDll = {LoadDll, FindSymbolPointer, GetLibraryFilePath, FreeLibrary};

// Slots are matched by position, not by name. UIntToString and HexToString have the same
// signature, so swapping them would still compile and give decimal text for hexadecimal.
const StringConversionInterfaceTable kStringConversion = {Format,        IntToString, UIntToString,
                                                          FloatToString, HexToString, HexToStringWithOptions};

// Views the table as an array of pointers, so a table may hold nothing but pointer-sized slots in
// interface order. The result keeps the table's address, so the table must outlive it.
template <typename Interface, typename Table> Implementation Make(const Table& table)
{
  return Implementation{Interface::kId, reinterpret_cast<const void* const*>(&table), Interface::kSlotCount};
}

const Implementation kImplementations[] = {
  Make<SystemInterface>(kSystem),
  Make<CStringInterface>(kCString),
  Make<StringInterface>(kString),
  Make<StringConversionInterface>(kStringConversion),
  Make<ClassInterface>(kClassTable),
  Make<NoiseInterface>(kNoiseTables),
  Make<RegistryInterface>(kRegistryTable),
  Make<DataTypeLibInterface>(kDataTypeLibTable),
  Make<UrlInterface>(kUrl),
  Make<DllInterface>(kDll),
  Make<DataSerializeInterface>(kDataSerializeTable),
  Make<MachineInfoInterface>(kMachineInfoTable),
};

} // namespace

const Implementation* FindImplementation(const Id& id)
{
  for (const Implementation& implementation : kImplementations)
    if (implementation._id == id)
      return &implementation;
  return nullptr;
}

void FillInterfaceTables(HostInterfaceReference* references, const char* skip)
{
  for (HostInterfaceReference* r = references; r; r = r->_next)
  {
    const Implementation* implementation = FindImplementation(r->_id);
    if (!implementation)
      continue;
    // The smaller count bounds both arrays: 12 slots asked of a table with 10 fill the first 10
    // and leave the last two as they were.
    const Int count = r->_slotCount < implementation->_slotCount ? r->_slotCount : implementation->_slotCount;
    const size_t nameLength = std::strlen(r->_name);
    for (Int i = 0; i < count; ++i)
    {
      // The "::" test rejects a name that is just the start of the skipped one: for "Url" against
      // "UrlInterface::FreeUrl", the text after the name is "Interface".
      const Bool skipped = skip && std::strncmp(skip, r->_name, nameLength) == 0 &&
                           std::strncmp(skip + nameLength, "::", 2) == 0 &&
                           std::strcmp(skip + nameLength + 2, r->_methodNames[i]) == 0;
      if (implementation->_slots[i] && !skipped)
        r->_slots[i] = const_cast<void*>(implementation->_slots[i]);
    }
  }
}

void StartHostRuntime()
{
  static std::once_flag once;
  // Concurrent callers wait here until the first has finished. Nothing in the lambda may call
  // StartHostRuntime again, since that call would wait on itself.
  std::call_once(once, [] {
    FillInterfaceTables(GetHostInterfaceReferences());
    StartHostObjectSystem();
    (void)RegisterBinaryConfiguration();
  });
}

Int CountLiveBlocksWithFreshRegistries()
{
  // Pointers to registries and entry values taken before this call dangle afterwards.
  DestroyAllRegistries();
  (void)StartHostRegistries();
  return GetLiveBlockCount();
}

} // namespace yarbo::host
