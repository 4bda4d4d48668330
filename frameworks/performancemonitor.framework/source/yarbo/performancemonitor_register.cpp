// The host performance-monitor framework's `register` file of a module: its source file, its
// declarations and its framework record.
#include "yarbo/performance_monitor_interface.h"
#include "yarbo/record_statics.h"

namespace yarbo {
namespace {
ModuleRecord g_performanceMonitorFramework;
}
} // namespace yarbo

YARBO_SOURCE_FILE_RECORD(yarbo::g_performanceMonitorFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {

InterfaceDeclaration g_PerformanceMonitorInterfaceDeclaration;
DeclarationRecord g_PerformanceMonitorBit8EncodingDeclaration;

namespace {

// A static interface: no bases.
const Bool s_interfaceDeclared =
  (DeclareInterface(g_PerformanceMonitorInterfaceDeclaration, "net.yarbo.interface.performancemonitor", s_sourceFile, 0,
                    static_cast<const InterfaceDeclaration* const*>(nullptr), PerformanceMonitorInterface::kMethodNames,
                    "yarbo.PerformanceMonitorInterface"),
   true);

const Bool s_encodingDeclared =
  (Declare(g_PerformanceMonitorBit8EncodingDeclaration, RECORD_VALUE, kBit8StringEncodingId, s_sourceFile), true);

constinit Id s_dependencies[] = {MakeId("net.yarbo.core.framework")};
Bool s_declared;
const Bool s_framework =
  DeclareModuleOnce(s_declared, g_performanceMonitorFramework, "net.yarbo.performancemonitor.framework", s_sourceFile,
                    MODULE_FLAG_FRAMEWORK, s_dependencies);

} // namespace
} // namespace yarbo
