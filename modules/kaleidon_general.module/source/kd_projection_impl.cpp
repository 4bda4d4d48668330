// The default projection class "net.yarbo.kaleidon.class.defaultprojection", and the element
// type of "net.yarbo.kaleidon.registry.kaleidonprojectionclasses", which the module holds.
#include "kd_module.h"
#include "yarbo/kaleidon_projection.h"
#include "yarbo/kaleidon_registries.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

HeaderUseRecord s_projectionUses[1];
const Bool s_usesRecorded = (DeclareKaleidonProjectionUses(s_projectionUses, s_sourceFile), true);

// The projection component, class and registry entry come here.

} // namespace

YARBO_LAZY_DATATYPE_HOLDER(GetKaleidonProjectionClassesEntryType, g_kaleidonGeneralModule,
                           CreateClassReferenceElementType)

} // namespace yarbo
