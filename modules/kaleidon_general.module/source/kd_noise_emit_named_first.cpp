// Named noises, first group: Nutous, Ober, Pezo, Poxo, Sema, Stupl, Vl, WavyTurbulence, Zada.
//
// Not written yet: each appends nothing, so that no partial definition reaches a shader.
#include "kd_noise_emitters.h"

namespace yarbo {

void EmitNutousNoise(Bool, CString&, UInt32) {}
void EmitOberNoise(Bool, CString&, UInt32) {}
void EmitPezoNoise(Bool, CString&, UInt32) {}
void EmitPoxoNoise(Bool, CString&, UInt32) {}
void EmitSemaNoise(Bool, CString&, UInt32) {}
void EmitStuplNoise(Bool, CString&, UInt32) {}
void EmitVlNoise(Bool, CString&, UInt32) {}
void EmitWavyTurbulenceNoise(Bool, CString&, UInt32) {}
void EmitZadaNoise(Bool, CString&, UInt32) {}

} // namespace yarbo
