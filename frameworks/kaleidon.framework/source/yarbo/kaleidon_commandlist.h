// Command lists: `KaleidonCommandListInterface`.
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo {

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonCommandListInterfaceDeclaration;

// Records `file`'s use of this header.
inline void DeclareKaleidonCommandListUses(HeaderUseRecord (&uses)[1], SourceFileRecord& file)
{
  DeclareHeaderUses(uses, {&g_KaleidonCommandListInterfaceDeclaration}, file, "yarbo/kaleidon_commandlist");
}

} // namespace yarbo
