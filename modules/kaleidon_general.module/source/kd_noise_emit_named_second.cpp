// Named noises, second group: Cranal, Dents, DisplacedTurbulence, Fbm, Fire, Hama, Luka, Mod, Naki.
//
// Not written yet: each appends nothing, so that no partial definition reaches a shader.
#include "kd_noise_emitters.h"

namespace yarbo {

void EmitCranalNoise(Bool, CString&, UInt32) {}
void EmitDentsNoise(Bool, CString&, UInt32) {}
void EmitDisplacedTurbulence(Bool, CString&, UInt32) {}
void EmitFbm(Bool, CString&, UInt32) {}
void EmitFire(Bool, CString&, UInt32) {}
void EmitHamaNoise(Bool, CString&, UInt32) {}
void EmitLukaNoise(Bool, CString&, UInt32) {}
void EmitModNoise(Bool, CString&, UInt32) {}
void EmitNakiNoise(Bool, CString&, UInt32) {}

} // namespace yarbo
