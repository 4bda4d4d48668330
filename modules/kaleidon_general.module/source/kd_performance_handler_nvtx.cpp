// The NVTX back end of the host's performance monitor, `PerformanceMonitorNvtxImpl`.
#include "kd_module.h"
#include "yarbo/record_statics.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

// The back end's implementation record comes here.

} // namespace
} // namespace yarbo
