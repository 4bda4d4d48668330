// The private framework record, "net.yarbo.private_kaleidon_general.framework", declared by the
// framework's second `register` file, and the declarations of the first `register` file that
// the module's code refers to.
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/records.h"

namespace yarbo {

extern ModuleRecord g_privateKaleidonGeneralFramework;

// `KaleidonNoiseInterface` (kind 1).
extern InterfaceDeclaration g_KaleidonNoiseInterfaceDeclaration;

// "net.yarbo.kaleidon.registry.kaleidonnoiseclasses" (kind 11); its value word holds the
// registry once the host has resolved it.
extern DeclarationRecord g_KaleidonNoiseClassesRegistryDeclaration;

// Records `file`'s use of this header.
inline void DeclareKaleidonNoiseUses(HeaderUseRecord (&uses)[1], SourceFileRecord& file)
{
  DeclareHeaderUses(uses, {&g_KaleidonNoiseInterfaceDeclaration}, file, "yarbo/kd_programfactory_noise");
}

} // namespace yarbo
