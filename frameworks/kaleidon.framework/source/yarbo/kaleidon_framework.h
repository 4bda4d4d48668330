// The Kaleidon framework record, "net.yarbo.kaleidon.framework", declared by the framework's
// `register` file; the framework's source files link their records into it.
#pragma once

#include "yarbo/records.h"

namespace yarbo {

extern ModuleRecord g_kaleidonFramework;

} // namespace yarbo
