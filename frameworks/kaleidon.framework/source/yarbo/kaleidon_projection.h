// Projections: `KaleidonProjectionInterface`.
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo {

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonProjectionInterfaceDeclaration;

// Records `file`'s use of this header.
inline void DeclareKaleidonProjectionUses(HeaderUseRecord (&uses)[1], SourceFileRecord& file)
{
  DeclareHeaderUses(uses, {&g_KaleidonProjectionInterfaceDeclaration}, file, "yarbo/kaleidon_projection");
}

} // namespace yarbo
