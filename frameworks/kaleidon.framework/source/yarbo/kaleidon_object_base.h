// The base interfaces of the family's objects and cache items.
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo {

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonObjectBaseInterfaceDeclaration;
extern InterfaceDeclaration g_KaleidonObjectBaseCacheItemInterfaceDeclaration;

// Records `file`'s uses of this header.
inline void DeclareKaleidonObjectBaseUses(HeaderUseRecord (&uses)[2], SourceFileRecord& file)
{
  DeclareHeaderUses(uses,
                    {&g_KaleidonObjectBaseInterfaceDeclaration, &g_KaleidonObjectBaseCacheItemInterfaceDeclaration},
                    file, "yarbo/kaleidon_object_base");
}

} // namespace yarbo
