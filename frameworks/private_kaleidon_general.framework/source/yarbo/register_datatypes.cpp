// The private framework's second `register` file: the declarations of the seven program-factory
// data types, then the framework record.
#include "yarbo/kd_private_framework.h"
#include "yarbo/kd_programfactory.h"
#include "yarbo/record_statics.h"

namespace yarbo {
// The one definition of the framework's record; the source file record below refers to it, as does
// the one in register_noise.cpp.
ModuleRecord g_privateKaleidonGeneralFramework;
}

YARBO_SOURCE_FILE_RECORD(yarbo::g_privateKaleidonGeneralFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {

// External linkage, unlike the helpers further down. Their place above `s_dataTypesDeclared`
// matters: dynamic initialisation within a file runs from top to bottom, so a record is set up
// before `Declare` receives it.
DeclarationRecord g_ProgramFactoryUniformGlobalDeclaration;
DeclarationRecord g_ProgramFactoryTextureGlobalDeclaration;
DeclarationRecord g_ProgramFactoryBufferGlobalDeclaration;
DeclarationRecord g_ProgramFactoryImageBufferGlobalDeclaration;
DeclarationRecord g_ProgramFactoryParameterHandlesBinaryCacheParameterDataDeclaration;
DeclarationRecord g_ProgramFactoryParameterHandlesBinaryCacheDeclaration;
DeclarationRecord g_ProgramFactoryAttributeInfoDeclaration;

namespace {

// The loop runs as this constant's initialiser, during static initialisation; the value itself
// carries no information.
const Bool s_dataTypesDeclared = [] {
  const struct
  {
    // A reference, so that `Declare` gets the global record and not a copy that dies with the
    // lambda.
    DeclarationRecord& _record;
    Id _id;
  } declarations[] = {
    {g_ProgramFactoryUniformGlobalDeclaration, MakeId("net.yarbo.kaleidon.programfactoryuniformglobal")},
    {g_ProgramFactoryTextureGlobalDeclaration, MakeId("net.yarbo.kaleidon.programfactorytextureglobal")},
    {g_ProgramFactoryBufferGlobalDeclaration, MakeId("net.yarbo.kaleidon.programfactorybufferglobal")},
    {g_ProgramFactoryImageBufferGlobalDeclaration, MakeId("net.yarbo.kaleidon.programfactoryimagebufferglobal")},
    {g_ProgramFactoryAttributeInfoDeclaration, MakeId("net.yarbo.kaleidon.programfactoryattributeinfo")},
    {g_ProgramFactoryParameterHandlesBinaryCacheParameterDataDeclaration,
     MakeId("net.yarbo.kaleidon.programfactoryparameterhandledata")},
    {g_ProgramFactoryParameterHandlesBinaryCacheDeclaration,
     MakeId("net.yarbo.kaleidon.programfactoryparameterhandles")},
  };
  for (const auto& declaration : declarations)
    Declare(declaration._record, RECORD_VALUE, declaration._id, s_sourceFile);
  return true;
}();

// `constinit` fills the identifiers at compile time, so they are ready before any dynamic
// initialiser runs.
constinit Id s_dependencies[] = {
  MakeId("net.yarbo.core.framework"),          MakeId("net.yarbo.kaleidon.framework"),
  MakeId("net.yarbo.kaleidon_misc.framework"), MakeId("net.yarbo.gui.framework"),
  MakeId("net.yarbo.image.framework"),         MakeId("net.yarbo.math.framework"),
};
// Zero-initialised to false before `s_framework` passes it on.
Bool s_frameworkDeclared;
// Stands after `s_dataTypesDeclared`, so the seven types are declared before the framework.
const Bool s_framework = DeclareModuleOnce(s_frameworkDeclared, g_privateKaleidonGeneralFramework,
                                           "net.yarbo.private_kaleidon_general.framework", s_sourceFile,
                                           MODULE_FLAG_FRAMEWORK, s_dependencies);

} // namespace
} // namespace yarbo
