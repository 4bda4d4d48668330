// The host image framework's `register` file of a module: its source file and framework record.
#include "yarbo/record_statics.h"

namespace yarbo {
namespace {
ModuleRecord g_imageFramework;
}
} // namespace yarbo

YARBO_SOURCE_FILE_RECORD(yarbo::g_imageFramework, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {
namespace {

constinit Id s_dependencies[] = {MakeId("net.yarbo.core.framework"), MakeId("net.yarbo.math.framework")};
Bool s_declared;
const Bool s_framework = DeclareModuleOnce(s_declared, g_imageFramework, "net.yarbo.image.framework", s_sourceFile,
                                           MODULE_FLAG_FRAMEWORK | MODULE_FLAG_HOST_FRAMEWORK, s_dependencies);

} // namespace
} // namespace yarbo
