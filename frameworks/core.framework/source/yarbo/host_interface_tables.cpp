// The binary's tables of every host interface, constant-initialised with stubs.
#include "yarbo/class_interface.h"
#include "yarbo/data_serialize.h"
#include "yarbo/datatype.h"
#include "yarbo/dll_interface.h"
#include "yarbo/machine_info_interface.h"
#include "yarbo/noise_interface.h"
#include "yarbo/registry_interface.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"
#include "yarbo/unresolved.h"
#include "yarbo/url_interface.h"

namespace yarbo {

namespace {
// Null by constant initialisation, so the head is valid before the first record's constructor
// reads it.
HostInterfaceReference* g_references = nullptr;
}

// Saves the old head in _next before the body replaces it; the first record built gets null, which
// ends the list. Nothing here unlinks a record, so it must live as long as the list is walked.
HostInterfaceReference::HostInterfaceReference(Id id, const char* name, void** slots, void* const* stubs,
                                               const char* const* methodNames, Int slotCount)
  : _id(id), _name(name), _slots(slots), _stubs(stubs), _methodNames(methodNames), _slotCount(slotCount),
    _next(g_references)
{
  g_references = this;
}

HostInterfaceReference* GetHostInterfaceReferences()
{
  return g_references;
}

// The live table and its stub copy come from one template instantiation, so an unfilled slot holds
// the same address in both, which is how the call wrappers recognise it. Records are constructed
// in the order written here, so the list meets MachineInfoInterface before SystemInterface.
YARBO_DEFINE_HOST_INTERFACE(SystemInterface, YARBO_SYSTEM_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(CStringInterface, YARBO_CSTRING_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(StringInterface, YARBO_STRING_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(StringConversionInterface, YARBO_STRING_CONVERSION_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(ClassInterface, YARBO_CLASS_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(RegistryInterface, YARBO_REGISTRY_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(DataTypeLibInterface, YARBO_DATATYPELIB_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(NoiseInterface, YARBO_NOISE_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(UrlInterface, YARBO_URL_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(DllInterface, YARBO_DLL_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(DataSerializeInterface, YARBO_DATASERIALIZE_INTERFACE_METHODS)
YARBO_DEFINE_HOST_INTERFACE(MachineInfoInterface, YARBO_MACHINEINFO_INTERFACE_METHODS)

} // namespace yarbo
