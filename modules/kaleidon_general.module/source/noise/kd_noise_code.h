// The noise code assembly: the forward declarations and then the definitions of the noise
// functions that a filled `NoiseFunctionSet` names, appended to the caller's shader source.
#pragma once

#include "yarbo/base.h"
#include "yarbo/id.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/text.h"

namespace yarbo {

// Appends to `out`, in the set's iteration order, one forward declaration per noise function
// and then one definition per noise function, so the definitions may call one another in any
// order. `compatibilityMode` is the noise object's `_compatibilityMode`; `noiseDataMode`
// selects the integer (1, 3, 4) or the float form of the lattice noises and must be the value
// the texture was filled with. Only reads the set; never clears or shortens `out`; reports
// nothing: a piece that cannot be appended is left out and the assembly goes on.
//
// An entry stands for the function its identifier's definition writes: the GLSL name with the
// suffixes of those of its flags that the definition has. Entries that stand for a function
// already written (the identifiers "...noise.snoise" and "...noise.snoise4d" with equal flags,
// or one identifier with flags that differ only in variants it lacks) add nothing, so every
// function is declared and defined once, where its first entry stands; the declaration names
// the function that is defined. An identifier the generator does not know adds nothing.
void ProgramFactoryAddNoiseCode(Bool compatibilityMode, const NoiseFunctionSet& set, UInt32 noiseDataMode,
                                CString& out);

} // namespace yarbo
