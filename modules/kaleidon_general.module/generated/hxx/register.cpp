// The module's `register` file: the module record and its dependency list. Written by hand; it
// stands where the layout puts a module's generated `register` file.
#include "classes/kd_module.h"
#include "yarbo/record_statics.h"

namespace yarbo {
// Defines the module's record and declares the module with its dependencies during static
// initialisation; the record stands outside the unnamed namespace because the interface
// registration file refers to it too.
ModuleRecord g_kaleidonGeneralModule;
}

// Must precede `s_module`, whose initialiser passes `s_sourceFile`.
YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, "register", yarbo::SOURCE_FLAG_REGISTER)

namespace yarbo {
namespace {

// `constinit` has the identifiers built at compile time, so they are ready before any initialiser
// runs.
constinit Id s_dependencies[] = {
  MakeId("net.yarbo.core.framework"),
  MakeId("net.yarbo.kaleidon.framework"),
  MakeId("net.yarbo.kaleidon_misc.framework"),
  MakeId("net.yarbo.gui.framework"),
  MakeId("net.yarbo.image.framework"),
  MakeId("net.yarbo.math.framework"),
  MakeId("net.yarbo.performancemonitor.framework"),
  MakeId("net.yarbo.private_kaleidon_general.framework"),
};
// Zero-initialised, hence false before `DeclareModuleOnce` receives it.
Bool s_declared;
// The constant exists for its initialiser, which makes the call at load.
const Bool s_module =
  DeclareModuleOnce(s_declared, g_kaleidonGeneralModule, "net.yarbo.kaleidon_general", s_sourceFile, 0, s_dependencies);

} // namespace
} // namespace yarbo
