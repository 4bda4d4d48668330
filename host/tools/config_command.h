// `yarbo-host config`: lists the configuration variables that the binaries handed the host.
#pragma once

namespace yarbo::host {

// Prints one line per variable: "<name> = <value>  (<help>)", grouped by table. Returns 0.
int RunConfigCommand();

} // namespace yarbo::host
