// The program-factory value types of the private framework (yarbo/kd_programfactory_values.h)
// and their declarations.
#pragma once

#include "yarbo/kaleidon_types.h"
#include "yarbo/kd_programfactory_values.h"
#include "yarbo/records.h"

namespace yarbo {

// The value declarations (kind 4) of the seven program-factory data types, made by the
// framework's second `register` file.
extern DeclarationRecord g_ProgramFactoryUniformGlobalDeclaration;
extern DeclarationRecord g_ProgramFactoryTextureGlobalDeclaration;
extern DeclarationRecord g_ProgramFactoryBufferGlobalDeclaration;
extern DeclarationRecord g_ProgramFactoryImageBufferGlobalDeclaration;
extern DeclarationRecord g_ProgramFactoryParameterHandlesBinaryCacheParameterDataDeclaration;
extern DeclarationRecord g_ProgramFactoryParameterHandlesBinaryCacheDeclaration;
extern DeclarationRecord g_ProgramFactoryAttributeInfoDeclaration;

// The module's uses of those declarations, each recorded once per module.
inline HeaderUseRecord g_programFactoryDeclarationUses[7];

// Records `file`'s uses of the seven declarations, in the order above, unless a source file of
// this module has recorded them before. The header is named by its path from the module's folder.
inline void DeclareProgramFactoryDeclarationUses(SourceFileRecord& file)
{
  const RecordHead* const declarations[] = {
    &g_ProgramFactoryUniformGlobalDeclaration,
    &g_ProgramFactoryTextureGlobalDeclaration,
    &g_ProgramFactoryBufferGlobalDeclaration,
    &g_ProgramFactoryImageBufferGlobalDeclaration,
    &g_ProgramFactoryParameterHandlesBinaryCacheParameterDataDeclaration,
    &g_ProgramFactoryParameterHandlesBinaryCacheDeclaration,
    &g_ProgramFactoryAttributeInfoDeclaration,
  };
  for (int i = 0; i < 7; ++i)
    DeclareHeaderUseOnce(g_programFactoryDeclarationUses[i], *declarations[i], file,
                         "../../frameworks/private_kaleidon_general.framework/source/yarbo/kd_programfactory");
}

} // namespace yarbo
