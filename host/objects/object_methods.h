// The host's default methods of `ObjectInterface` (see yarbo/object_interface.h): every class's
// `ObjectInterface` part starts with them, with adjustment 0.
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo::host {

void FillDefaultObjectMethods(MethodEntry* objectInterfacePart);

} // namespace yarbo::host
