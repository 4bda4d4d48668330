// Program factories: `KaleidonProgramFactoryInterface` and its cache item.
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/kaleidon_types.h"

namespace yarbo {

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonProgramFactoryInterfaceDeclaration;
extern InterfaceDeclaration g_KaleidonProgramFactoryCacheItemInterfaceDeclaration;

// Records `file`'s uses of this header.
inline void DeclareKaleidonProgramFactoryUses(HeaderUseRecord (&uses)[2], SourceFileRecord& file)
{
  DeclareHeaderUses(
    uses, {&g_KaleidonProgramFactoryInterfaceDeclaration, &g_KaleidonProgramFactoryCacheItemInterfaceDeclaration}, file,
    "yarbo/kaleidon_programfactory");
}

} // namespace yarbo
