// The host's error-object class "net.yarbo.class.errorobject" as a binary sees it: a class
// declaration (kind 6) of the core framework, resolved at activation or on first use.
//
//   const ClassObject* errors = GetDeclaredErrorObjectClass();   // null if unresolvable
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo {

inline constexpr Id kErrorObjectClassDeclarationId = MakeId("net.yarbo.class.errorobject");

extern DeclarationRecord g_ErrorObjectClassDeclaration;

inline const ClassObject* GetDeclaredErrorObjectClass()
{
  if (!g_ErrorObjectClassDeclaration._value)
    (void)CallInitializer(g_ErrorObjectClassDeclaration);
  return static_cast<const ClassObject*>(g_ErrorObjectClassDeclaration._value);
}

} // namespace yarbo
