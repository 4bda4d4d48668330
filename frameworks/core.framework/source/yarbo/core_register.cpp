// The host core framework's `register` file of a module. It runs after the module's own
// source files and the core glue: it completes the export record (words 0, 2, 3 and 4),
// declares the core framework record, the primary data types and the error-object class that a
// module names, and publishes the binary's glue to the loader: one host-interface use record per
// host-interface table, and the binary glue record.
#include <cstdlib>

#include "yarbo/binary_glue.h"
#include "yarbo/config.h"
#include "yarbo/cpu_features.h"
#include "yarbo/diagnostics.h"
#include "yarbo/error_object_declaration.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/primary_declarations.h"
#include "yarbo/record_statics.h"

namespace yarbo {
namespace {
ModuleRecord g_coreFramework;
}
DeclarationRecord g_UInt32DataTypeDeclaration;
DeclarationRecord g_UInt64DataTypeDeclaration;
DeclarationRecord g_Int64DataTypeDeclaration;
DeclarationRecord g_CharDataTypeDeclaration;
DeclarationRecord g_UCharDataTypeDeclaration;
DeclarationRecord g_ErrorObjectClassDeclaration;
} // namespace yarbo

YARBO_SOURCE_FILE_RECORD(yarbo::g_coreFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {
namespace {

const Bool s_exportCompleted = [] {
  ExportRecord& exported = ThisModuleExport();
  exported._magic = kExportMagic;
  exported._id = Id{};
  exported._reserved = 0;
  RegisterAtExit(ReleaseStaticId, &exported._id);
  return true;
}();

Bool s_coreDeclared;
const Bool s_core = DeclareModuleOnce(s_coreDeclared, g_coreFramework, "net.yarbo.core.framework", s_sourceFile,
                                      MODULE_FLAG_FRAMEWORK | MODULE_FLAG_HOST_FRAMEWORK);

const Bool s_primaryTypesDeclared = [] {
  Declare(g_UInt32DataTypeDeclaration, RECORD_VALUE, kUInt32TypeId, s_sourceFile);
  Declare(g_UInt64DataTypeDeclaration, RECORD_VALUE, kUInt64TypeId, s_sourceFile);
  Declare(g_Int64DataTypeDeclaration, RECORD_VALUE, kInt64TypeId, s_sourceFile);
  Declare(g_CharDataTypeDeclaration, RECORD_VALUE, kCharTypeId, s_sourceFile);
  Declare(g_UCharDataTypeDeclaration, RECORD_VALUE, kUCharTypeId, s_sourceFile);
  return true;
}();
const Bool s_errorObjectClassDeclared =
  (Declare(g_ErrorObjectClassDeclaration, RECORD_CLASS, kErrorObjectClassDeclarationId, s_sourceFile), true);

// The tables' own list is complete here: the core glue that holds them is linked before this file.
constexpr Int kMaxHostInterfaces = 64;
HostInterfaceUseRecord s_hostInterfaceUses[kMaxHostInterfaces];

const Bool s_hostInterfacesPublished = [] {
  HostInterfaceReference* references[kMaxHostInterfaces];
  Int count = 0;
  for (HostInterfaceReference* r = GetHostInterfaceReferences(); r; r = r->_next)
  {
    if (count == kMaxHostInterfaces)
    {
      DiagnosticOutput(OUTPUT_CRITICAL, "More host-interface tables than use records", 0, nullptr);
      YARBO_STOP();
      std::abort();
    }
    references[count++] = r;
  }
  // In the order of the tables' definitions; the list holds them newest first.
  for (Int i = 0; i < count; ++i)
  {
    HostInterfaceUseRecord& use = s_hostInterfaceUses[i];
    HostInterfaceReference* reference = references[count - 1 - i];
    Define(use, RECORD_HOST_INTERFACE, reference->_id, s_sourceFile);
    use._reference = reference;
  }
  return true;
}();

InitStepRecord s_configurationStep = {"configuration", RegisterBinaryConfiguration, nullptr};
InitStepRecord s_cpuidStep = {"cpuidinit", ReadCpuFeatures, nullptr};
BinaryGlueRecord s_glue;

const Bool s_gluePublished = [] {
  RegisterInitStep(s_configurationStep);
  RegisterInitStep(s_cpuidStep);
  Define(s_glue, RECORD_VALUE, kBinaryGlueId, s_sourceFile);
  s_glue._configuration = g_configuration;
  s_glue._configurationCount = g_configurationCount;
  s_glue._initSteps = GetInitSteps;
  s_glue._atExitEntries = GetAtExitEntries;
  s_glue._runAtExit = RunAtExitFunctions;
  s_glue._releaseIdentifierConstant = ReleaseIdentifierConstant;
  return true;
}();

} // namespace
} // namespace yarbo
