// The module record of kaleidon_general, "net.yarbo.kaleidon_general", declared by the
// module's `register` file; the module's own source files link their records into it.
#pragma once

#include "yarbo/records.h"

namespace yarbo {

extern ModuleRecord g_kaleidonGeneralModule;

} // namespace yarbo
