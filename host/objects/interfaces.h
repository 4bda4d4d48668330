// The virtual interfaces the host knows: how many slots each has and which bases. The host
// declares `ObjectInterface`, `ErrorInterface`, `ObserverObjectInterface` and
// `DataDictionaryObjectInterface` itself at start; the loader registers every
// kind-1 declaration of a module at activation and unregisters it at unload. A class can only
// be finalised when every interface its components implement, and every base of those, is known.
#pragma once

#include <string_view>

#include "yarbo/class_interface.h"

namespace yarbo::host {

// Records `declaration` (kept by address: it must stay valid until it is unregistered). Its slot
// count is the number of names in `_methodNames`; bases are compared by their identifiers.
// Errors (illegal argument, nothing recorded): the record is already registered, has no
// method names or a single base that is missing, or another registered declaration of the
// same identifier has a different slot count or bases. Out of memory records nothing.
Result<void> RegisterInterfaceDeclaration(const InterfaceDeclaration& declaration);

// Forgets `declaration`; illegal argument when it is not registered.
Result<void> UnregisterInterfaceDeclaration(const InterfaceDeclaration& declaration);

// The first registered declaration of `id`, or null.
const InterfaceDeclaration* FindInterfaceDeclaration(const Id& id);

Int GetInterfaceSlotCount(const InterfaceDeclaration& declaration);

// "Name@hash" of `slot`, or empty when the declaration has no names or no such slot.
std::string_view GetInterfaceMethodName(const InterfaceDeclaration& declaration, Int slot);

// The host's own declarations, null-ended, registered by `StartHostObjectSystem`.
const InterfaceDeclaration* const* GetHostInterfaceDeclarations();

} // namespace yarbo::host
