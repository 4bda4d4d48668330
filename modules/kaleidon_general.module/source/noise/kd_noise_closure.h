// The dependency closure: a requested noise function and every noise function its text calls.
#pragma once

#include "yarbo/id.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/result.h"

namespace yarbo {

// Inserts (noiseId, flags) into `set` and then, depth first, the functions it depends on, each
// key before the keys it pulls in; present keys are walked again and add nothing. Neither the
// identifier nor the flags are checked: an unknown identifier is inserted and pulls in nothing.
// Out of memory ends the closure with the out-of-memory error; keys inserted before it stay.
Result<void> ProgramFactoryAddNoiseFunction(NoiseFunctionSet& set, const Id& noiseId, UInt32 flags);

} // namespace yarbo
