// The program-factory value types' descriptions.
#include "yarbo/kd_programfactory.h"

#include "yarbo/kd_private_framework.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_privateKaleidonGeneralFramework, __FILE__, 0)

namespace yarbo {
namespace {

// The program-factory descriptions come here.

} // namespace
} // namespace yarbo
