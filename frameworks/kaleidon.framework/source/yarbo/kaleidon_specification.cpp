// The support of the Kaleidon specification value types.
#include "yarbo/kaleidon_framework.h"
#include "yarbo/kaleidon_light_posteffect_types.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonFramework, __FILE__, 0)

namespace yarbo {
namespace {

// The specification support comes here.

} // namespace
} // namespace yarbo
