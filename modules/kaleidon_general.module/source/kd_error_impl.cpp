// The family error: the component `KaleidonErrorImpl`, the class "net.yarbo.kaleidon.error.kaleidon"
// and its prototype object.
#include "kd_module.h"
#include "yarbo/kaleidon_error.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

HeaderUseRecord s_errorUses[1];
// The comma expression runs the call during static initialisation; the Bool exists only to carry
// it. The other records below use the same pattern, and the initialisers of one file run in order
// of declaration.
const Bool s_usesRecorded = (DeclareKaleidonErrorUses(s_errorUses, s_sourceFile), true);

// The component record, the class definition and the object definition of the family error
// come here, in that order.

} // namespace
} // namespace yarbo
