// The private framework's first `register` file: the declarations of the noise code generator,
// `KaleidonNoiseInterface`, the noise registry and the two noise classes.
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kaleidon_types.h"
#include "yarbo/kd_private_framework.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/object_interface.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_privateKaleidonGeneralFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {

// ---- The declaration of KaleidonNoiseInterface -------------------------------------------
InterfaceDeclaration g_KaleidonNoiseInterfaceDeclaration;
namespace {
const Bool s_noiseInterfaceDeclared =
  (DeclareInterface(g_KaleidonNoiseInterfaceDeclaration, "net.yarbo.kaleidon.interface.kaleidonnoise", s_sourceFile,
                    0x30000000, &g_ObjectInterfaceDeclaration, KaleidonNoiseInterface::kMethodNames,
                    "yarbo.KaleidonNoiseInterface"),
   true);
} // namespace

DeclarationRecord g_KaleidonNoiseClassesRegistryDeclaration;
namespace {
const Bool s_noiseRegistryDeclared = (Declare(g_KaleidonNoiseClassesRegistryDeclaration, RECORD_REGISTRY,
                                              KALEIDON_REGISTRY_KALEIDONNOISECLASSES, s_sourceFile),
                                      true);
} // namespace

// ---- The declarations of the classes "net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility"
//      and "net.yarbo.kaleidon.kaleidonnoiseclass.future_version" ---------------------------
namespace {
DeclarationRecord s_compatibilityClassDeclaration;
DeclarationRecord s_futureVersionClassDeclaration;
const Bool s_noiseClassesDeclared =
  (Declare(s_compatibilityClassDeclaration, RECORD_CLASS,
           MakeId("net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility"), s_sourceFile),
   Declare(s_futureVersionClassDeclaration, RECORD_CLASS,
           MakeId("net.yarbo.kaleidon.kaleidonnoiseclass.future_version"), s_sourceFile),
   true);
} // namespace

} // namespace yarbo
