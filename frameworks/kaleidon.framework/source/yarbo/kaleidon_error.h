// The family error: `KaleidonErrorInterface`.
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo {

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonErrorInterfaceDeclaration;

// The value declaration (kind 4) of the error class "net.yarbo.kaleidon.error.kaleidon": the
// host resolves it to the prototype error object.
extern DeclarationRecord g_KaleidonErrorDeclaration;

// Records `file`'s use of this header.
inline void DeclareKaleidonErrorUses(HeaderUseRecord (&uses)[1], SourceFileRecord& file)
{
  DeclareHeaderUses(uses, {&g_KaleidonErrorInterfaceDeclaration}, file, "yarbo/kaleidon_error");
}

} // namespace yarbo
