// Named noises, third group: Box, BlisteredTurbulence, Buya, Cell.
//
// Not written yet: each appends nothing, so that no partial definition reaches a shader.
#include "kd_noise_emitters.h"

namespace yarbo {

void EmitBoxNoise(Bool, CString&, UInt32) {}
void EmitBlisteredTurbulenceNoise(Bool, CString&, UInt32) {}
void EmitBuyaNoise(Bool, CString&, UInt32) {}
void EmitCellNoise(Bool, CString&, UInt32) {}

} // namespace yarbo
