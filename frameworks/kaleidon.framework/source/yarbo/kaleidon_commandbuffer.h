// Command buffers: `KaleidonCommandBufferInterface` and its cache item.
#pragma once

#include "yarbo/class_interface.h"

namespace yarbo {

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonCommandBufferInterfaceDeclaration;
extern InterfaceDeclaration g_KaleidonCommandBufferCacheItemInterfaceDeclaration;

// Records `file`'s uses of this header.
inline void DeclareKaleidonCommandBufferUses(HeaderUseRecord (&uses)[2], SourceFileRecord& file)
{
  DeclareHeaderUses(
    uses, {&g_KaleidonCommandBufferInterfaceDeclaration, &g_KaleidonCommandBufferCacheItemInterfaceDeclaration}, file,
    "yarbo/kaleidon_commandbuffer");
}

} // namespace yarbo
