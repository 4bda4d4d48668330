// Where `yarbo-host` finds the module: the build tree's kaleidon_general.so, found from the
// tool's own place in that tree, unless a command is given another path.
#pragma once

#include <string>

namespace yarbo::host {

std::string DefaultModulePath();

} // namespace yarbo::host
