// The host performance-monitor framework's `register` file of a module: its source file, its
// interface declaration and its framework record.
#include "yarbo/record_statics.h"

namespace yarbo {
namespace {
ModuleRecord g_performanceMonitorFramework;
}
} // namespace yarbo

YARBO_SOURCE_FILE_RECORD(yarbo::g_performanceMonitorFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {
namespace {

// The declaration of `PerformanceMonitorInterface` ("net.yarbo.interface.performancemonitor")
// comes here, before the framework record.

constinit Id s_dependencies[] = {MakeId("net.yarbo.core.framework")};
Bool s_declared;
const Bool s_framework =
  DeclareModuleOnce(s_declared, g_performanceMonitorFramework, "net.yarbo.performancemonitor.framework", s_sourceFile,
                    MODULE_FLAG_FRAMEWORK, s_dependencies);

} // namespace
} // namespace yarbo
