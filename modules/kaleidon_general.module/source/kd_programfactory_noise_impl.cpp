// The noise code generator's component `KaleidonNoiseImpl`, its two classes and their entries in
// "net.yarbo.kaleidon.registry.kaleidonnoiseclasses", and the element type of that registry,
// which the module holds.
#include "kd_module.h"
#include "yarbo/kaleidon_object_base.h"
#include "yarbo/kaleidon_programfactory.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/kd_private_framework.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

HeaderUseRecord s_objectBaseUses[2];
HeaderUseRecord s_programFactoryUses[2];
HeaderUseRecord s_noiseUses[1];
const Bool s_usesRecorded = (DeclareKaleidonObjectBaseUses(s_objectBaseUses, s_sourceFile),
                             DeclareKaleidonProgramFactoryUses(s_programFactoryUses, s_sourceFile),
                             DeclareKaleidonNoiseUses(s_noiseUses, s_sourceFile), true);

// ---- The noise component and classes ------------------------------------------------------
// In this order: the r18_compatibility component definition and its registry entry, the
// future_version component definition and its registry entry, then the link that names
// `KaleidonNoiseInterface` as the one interface of both component definitions.

} // namespace

// ---- The element type of the noise registry: the last static of this file ------------------
YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonNoiseClassesEntryType, g_kaleidonGeneralModule, CreateClassReferenceElementType)

} // namespace yarbo
