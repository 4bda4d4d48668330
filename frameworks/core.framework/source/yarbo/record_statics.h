// The statics with which a source file of a module announces itself and, in a `register` file,
// its module or framework record.
//
//   YARBO_SOURCE_FILE_RECORD(yarbo::g_fooFramework, "register", yarbo::SOURCE_FLAG_REGISTER)
//   ...
//   constinit Id s_dependencies[] = {MakeId("net.yarbo.core.framework")};
//   Bool s_declared;
//   const Bool s_framework = DeclareModuleOnce(s_declared, g_fooFramework, "net.yarbo.foo.framework", s_sourceFile,
//                                              MODULE_FLAG_FRAMEWORK, s_dependencies);
#pragma once

#include "yarbo/at_exit.h"
#include "yarbo/records.h"

// The first static of a source file: `s_sourceFile`, declared into `module` with the path it
// passes (`__FILE__` for the full path, or a bare name) and its flags; then the statics of the
// family headers included before it are started. Expands at file scope, after the includes.
#define YARBO_SOURCE_FILE_RECORD(module, path, flags)                                                                  \
  namespace {                                                                                                          \
  ::yarbo::SourceFileRecord s_sourceFile;                                                                              \
  [[maybe_unused]] const ::yarbo::Bool s_sourceFileDeclared =                                                          \
    (::yarbo::DeclareTranslationUnit(s_sourceFile, module, path, flags),                                               \
     ::yarbo::FamilyHeaderStatics<::yarbo::FAMILY_STATICS_SHADING_AND_NOISE_IDS>::Start(s_sourceFile),                 \
     ::yarbo::FamilyHeaderStatics<::yarbo::FAMILY_STATICS_LIGHT_AND_POSTEFFECT_IDS>::Start(s_sourceFile),              \
     ::yarbo::FamilyHeaderStatics<::yarbo::FAMILY_STATICS_ILLUMINATION_AND_STEREO_IDS>::Start(s_sourceFile),           \
     ::yarbo::FamilyHeaderStatics<::yarbo::FAMILY_STATICS_UNSET_VALUES>::Start(s_sourceFile), true);                   \
  }

namespace yarbo {

// The declaration of a module or framework record by the file that owns it: once (`guard`
// makes any further run do nothing), it registers the release of the dependency identifiers at
// unload, sets the dependency list and declares the record.
template <Int N>
Bool DeclareModuleOnce(Bool& guard, ModuleRecord& module, const char* idText, SourceFileRecord& owner, UInt32 flags,
                       Id (&dependencies)[N])
{
  if (guard)
    return true;
  guard = true;
  RegisterAtExit(ReleaseStaticIds<N>, dependencies);
  SetModuleDependencies(module, dependencies, N);
  DeclareModule(module, idText, owner, flags);
  return true;
}

// The same for a record without dependencies.
inline Bool DeclareModuleOnce(Bool& guard, ModuleRecord& module, const char* idText, SourceFileRecord& owner,
                              UInt32 flags)
{
  if (guard)
    return true;
  guard = true;
  DeclareModule(module, idText, owner, flags);
  return true;
}

} // namespace yarbo
