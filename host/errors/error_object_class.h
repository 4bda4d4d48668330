// The host class "net.yarbo.class.errorobject": one component, also "net.yarbo.class.errorobject",
// whose data is `ErrorData` at `kFirstComponentOffset` and which implements `ErrorInterface`.
// Every error class is built from its components (`ClassInterface::AddComponents`) and may
// override methods with components of its own; its filler refuses any place but the first, which
// `Error::GetData` and the error methods rely on.
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo::host {

inline constexpr Id kErrorObjectClassId = MakeId("net.yarbo.class.errorobject");

const ComponentDefinition& GetErrorObjectComponent();

// Built by `StartHostErrorClasses`; null before.
const ClassObject* GetErrorObjectClass();

} // namespace yarbo::host
