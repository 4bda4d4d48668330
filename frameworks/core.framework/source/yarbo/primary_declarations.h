// The host's primary data types as a binary sees them: value declarations (kind 4) of the core
// framework, which the host resolves at activation, or on first use through the initializer
// hook.
//
//   DataType uint32 = GetDeclaredDataType(g_UInt32DataTypeDeclaration);   // null if unresolvable
#pragma once

#include "yarbo/datatype.h"
#include "yarbo/records.h"

namespace yarbo {

extern DeclarationRecord g_UInt32DataTypeDeclaration; // "uint32"
extern DeclarationRecord g_UInt64DataTypeDeclaration; // "uint64"
extern DeclarationRecord g_Int64DataTypeDeclaration;  // "int64"
extern DeclarationRecord g_CharDataTypeDeclaration;   // "char"
extern DeclarationRecord g_UCharDataTypeDeclaration;  // "uchar"

// The data type that `declaration` resolves to, asking the host to resolve it when it is not
// yet; null (the null data type) when it cannot be resolved.
inline DataType GetDeclaredDataType(DeclarationRecord& declaration)
{
  if (!declaration._value)
    (void)CallInitializer(declaration);
  return static_cast<DataType>(declaration._value);
}

} // namespace yarbo
