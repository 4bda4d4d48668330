// `ProgramFactoryInitNoiseData` of both noise classes: fills the noise texture that the
// emitted GLSL reads through the caller's prelude.
//
// Row 4L to 4L + 3 for layer L (in the layer set's iteration order; a `future_version` layer
// the host cannot serve is skipped and the next takes its rows): permutation pairs in x and y,
// gradient table 1, gradient table 2, the random table; each in whole tiles of the layer's n
// texels. Row 0 channel z holds the built-in fbm table (then 0.0 up to width), channel w the
// 256-entry `CellPermutationTable`; each fbm table fills channel slot & 3 of row slot >> 2.
// Arguments outside what a texture can be are refused before anything is written (see
// kd_noise_texture_fill.h for the exact checks); other errors leave the texture partly written.
#pragma once

#include "yarbo/base.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/result.h"

namespace yarbo {

Result<void> InitNoiseData(Bool compatibilityMode, Int width, UInt32 noiseDataMode, Int rowPitch,
                           const NoiseLayerSet& layers, const FbmTableSet& fbmTables, void* texels);

} // namespace yarbo
