// The declarations of the host's virtual interfaces that other declarations name as bases.
// Constant-initialised, so that every static initialiser can point at them.
#include "yarbo/class_interface.h"
#include "yarbo/error_interface.h"
#include "yarbo/object_interface.h"

namespace yarbo {

// The host stand-in offers no observer or data-dictionary methods: both interfaces have no
// slots of their own and serve as bases only.
constinit const InterfaceDeclaration g_ObjectInterfaceDeclaration = MakeInterfaceDeclaration(
  "net.yarbo.interface.object", 0x30000000, static_cast<const InterfaceDeclaration* const*>(nullptr),
  ObjectInterface::kMethodNames, "yarbo.ObjectInterface");
constinit const InterfaceDeclaration g_ErrorInterfaceDeclaration =
  MakeInterfaceDeclaration("net.yarbo.interface.error", 0x50000000, &g_ObjectInterfaceDeclaration,
                           ErrorInterface::kMethodNames, "yarbo.ErrorInterface");
constinit const InterfaceDeclaration g_ObserverObjectInterfaceDeclaration = MakeInterfaceDeclaration(
  "net.yarbo.interface.observerobject", 0x30000000, &g_ObjectInterfaceDeclaration, "", "yarbo.ObserverObjectInterface");
constinit const InterfaceDeclaration g_DataDictionaryObjectInterfaceDeclaration =
  MakeInterfaceDeclaration("net.yarbo.interface.datadictionaryobject", 0x30000000, &g_ObjectInterfaceDeclaration, "",
                           "yarbo.DataDictionaryObjectInterface");

} // namespace yarbo
