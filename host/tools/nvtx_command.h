// `yarbo-host nvtx`: the module's performance monitor at work.
//
//   yarbo-host nvtx [--ranges N] [--thread-name NAME] [--library-folder DIR]
//
// Loads the module, whose activation initializes its NVTX back end (the back end's lines are
// shown), says which performance monitor and which library were loaded, names the calling thread
// and opens and closes N ranges through the host's performance monitor, then unloads the module.
#pragma once

namespace yarbo::host {

// argv[0] is the command's name ("nvtx"). Returns 0 on success, 1 when the module cannot be
// loaded or no performance monitor was initialized, 2 for a malformed command line.
int RunNvtxCommand(int argc, char** argv);

} // namespace yarbo::host
