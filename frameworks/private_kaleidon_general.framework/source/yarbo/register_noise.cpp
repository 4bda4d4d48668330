// The private framework's first `register` file: the declarations of the noise code generator,
// `KaleidonNoiseInterface`, the noise registry and the two noise classes.
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kaleidon_types.h"
#include "yarbo/kd_private_framework.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_privateKaleidonGeneralFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {

// ---- The declaration of KaleidonNoiseInterface -------------------------------------------
InterfaceDeclaration g_KaleidonNoiseInterfaceDeclaration;

DeclarationRecord g_KaleidonNoiseClassesRegistryDeclaration;
namespace {
const Bool s_noiseRegistryDeclared = (Declare(g_KaleidonNoiseClassesRegistryDeclaration, RECORD_REGISTRY,
                                              KALEIDON_REGISTRY_KALEIDONNOISECLASSES, s_sourceFile),
                                      true);
} // namespace

// ---- The declarations of the classes "net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility"
//      and "net.yarbo.kaleidon.kaleidonnoiseclass.future_version" ---------------------------

} // namespace yarbo
