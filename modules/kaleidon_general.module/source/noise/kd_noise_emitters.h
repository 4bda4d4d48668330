// The emitters of the noise code generator: each appends the complete GLSL definition of one
// noise function, in the variant that its flags select, to the caller's `CString`.
//
// Every emitter appends constant pieces (see AppendGlslPiece): it never clears or reads
// `out`, reports nothing, and a piece that cannot be appended is lost while the following
// pieces are still appended. `compatibilityMode` is the noise object's `_compatibilityMode`
// (true in the r18_compatibility class). Flags are `KALEIDON_NOISE_FLAGS`; bits that an
// emitter does not use are ignored, so the variant without that suffix is written.
//
// The emitted functions read the caller's prelude: `NoiseData`, `FbmData`, `GetPermutation`,
// `GetPermutationCell`, `GetRandom`, `GetGradient3D`, `GetGradient4D`, `GetFbm`,
// `ARTIFACT_OFFSET`, `MAXFBMOCTAVES`, `invNoiseMapWidth`, `PI` and `PI05`. A definition calls
// only functions whose declarations the code assembly writes first. CellNoise of the
// future_version class calls the int overloads of `GetPermutation` in every data mode, so the
// prelude must serve them, with whole table entries, in the float modes too.
#pragma once

#include "yarbo/base.h"
#include "yarbo/text.h"

namespace yarbo {

// ---- Lattice gradient noise -------------------------------------------------------------

// `float SNoise3d(NoiseData data, vec3 p)`: gradient noise on the integer lattice, any
// finite p; result in [-1, 1], 0 where the shifted position (p plus ARTIFACT_OFFSET on x
// only in the compatibility class, on x, y and z otherwise) is a lattice point. The
// compatibility class fades with 3t^2 - 2t^3, the other with 6t^5 - 15t^4 + 10t^3.
// `noiseDataMode` 1, 3 and 4 write the integer form, every other value the float form
// (table indices scaled by invNoiseMapWidth); both compute the same noise. Reads no flags.
void EmitSNoise3d(Bool compatibilityMode, CString& out, UInt32 noiseDataMode);

// `float SNoise4d(NoiseData data, vec4 p)`, or with REPEAT
// `float SNoise4dR(NoiseData data, vec4 p, int repeat)`: gradient noise of p.xyz plus
// ARTIFACT_OFFSET and p.w; result in [-1, 1]. `repeat` is a bit mask on the w lattice
// coordinate: for repeat = 2^k - 1 the noise repeats every 2^k units of w and is continuous
// across the period boundary. A w fraction of 0 evaluates the lower w plane only. The
// integer form fades with 3t^2 - 2t^3 in the compatibility class; the float form and the
// other class with 6t^5 - 15t^4 + 10t^3. Reads REPEAT only.
void EmitSNoise4d(Bool compatibilityMode, CString& out, UInt32 noiseDataMode, UInt32 flags);

// ---- Turbulence, fBm and ridged multifractal (the same text in both classes) -------------

// `Turbulence4d`, `Turbulence4dA`, `Turbulence4dR`, `Turbulence4dAR`
// `(NoiseData data, vec4 p, float octaves[, int repeat])`: sum over ceil(octaves) octaves
// of SNoise4d(R) (A: its absolute value) at p * 2^k with amplitude 0.5^k, the last octave
// weighted by its fraction; w doubles like x, y and z. Result in (-2, 2), [0, 2) for A; 0 for
// octaves <= 0. Reads ABSOLUTE and REPEAT.
void EmitTurbulence4d(Bool compatibilityMode, CString& out, UInt32 flags);

// `Turbulence3d`, `Turbulence3dA` `(NoiseData data, vec3 p, float octaves)`: the sum of
// Turbulence4d over SNoise3d. Reads ABSOLUTE only.
void EmitTurbulence3d(Bool compatibilityMode, CString& out, UInt32 flags);

// `Fbm4d`, `Fbm4dR` `(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves[, int
// repeat])`: sum over min(octaves, MAXFBMOCTAVES) octaves of SNoise4d(R) weighted by entry k
// of the fbm table (k from 1; the last octave also by its fraction); p scales by the table's
// entry 0, the lacunarity, per octave, except that Fbm4dR doubles w. |result| is at most the
// sum of the weights used; 0 for octaves <= 0. Reads REPEAT only.
void EmitFbm4d(Bool compatibilityMode, CString& out, UInt32 flags);

// `RidgedMultifractal4d`, `RidgedMultifractal4dR` `(NoiseData noiseData, FbmData fbmData,
// vec4 p, float octaves, float offset, float threshold[, int repeat])`: sum over all
// ceil(octaves) octaves of the signal (offset - |SNoise4d(R)|)^2, weighted by the last octave's
// fraction and by the previous signal times threshold clamped to [0, 1] (1 for the first
// octave), times entry k of the fbm table; p, w included, scales by the lacunarity. Not
// bounded by MAXFBMOCTAVES. Result >= 0 for non-negative table weights; 0 for octaves <= 0.
// Reads REPEAT only.
void EmitRidgedMultifractal4d(Bool compatibilityMode, CString& out, UInt32 flags);

// `RidgedMultifractal3d(NoiseData noiseData, FbmData fbmData, vec3 p, float octaves, float
// offset, float threshold)`: RidgedMultifractal4d over SNoise3d.
void EmitRidgedMultifractal3d(Bool compatibilityMode, CString& out);

// `Fbm3d(NoiseData noiseData, FbmData fbmData, vec3 p, float octaves)`: Fbm4d over SNoise3d.
// One fixed text whatever the class, flags or data mode.
void EmitFbm3d(CString& out);

// ---- Sums of warped sines and cosines (fixed texts; `data` is not read) -------------------

// `GaseousNoise(NoiseData data, vec4 p, float octaves)`: result in [0, 1]; 0 for octaves <= 0.
void EmitGaseousNoise(CString& out);

// `ElectricNoise(NoiseData data, vec4 p, float octaves)`: result in [0, 1]; 0 for octaves <= 0.
void EmitElectricNoise(CString& out);

// ---- Named noises, first group (the same text in both classes) -------------------------------
// `<Name>`, `<Name>A`, `<Name>R`, `<Name>AR` `(NoiseData data, vec4 p, float octaves[, int
// repeat])` (VlNoise without `octaves`), in the named noise shape (kd_noise_named_pattern.h);
// the R variants pass `repeat` to every four-dimensional callee, and are periodic in w with
// period repeat + 1 for repeat = 2^k - 1 (WavyTurbulenceNoise: 5 (repeat + 1)). Finite for
// every finite p and octave count. Reads ABSOLUTE and REPEAT.

// Zada, WavyTurbulence, Vl, Stupl, Poxo, Pezo, Ober: result in [0, 1]; A is abs(2 f - 1).
void EmitZadaNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitWavyTurbulenceNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitVlNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitStuplNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitPoxoNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitPezoNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitOberNoise(Bool compatibilityMode, CString& out, UInt32 flags);
// Result in [0.0125, 1.0375]; A takes its one-octave turbulence term absolute.
void EmitSemaNoise(Bool compatibilityMode, CString& out, UInt32 flags);
// Result in [0, 1]; A takes its second turbulence absolute.
void EmitNutousNoise(Bool compatibilityMode, CString& out, UInt32 flags);

// ---- Named noises, second and third groups -----------------------------------------------
// Each writes its variants by ABSOLUTE and REPEAT (see kd_noise_named_pattern.h); what each
// computes and its range stand with its text in kd_noise_emit_named_*.cpp.

void EmitCranalNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitDentsNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitDisplacedTurbulence(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitFbm(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitFire(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitHamaNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitLukaNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitModNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitNakiNoise(Bool compatibilityMode, CString& out, UInt32 flags);

void EmitBoxNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitBlisteredTurbulenceNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitBuyaNoise(Bool compatibilityMode, CString& out, UInt32 flags);
void EmitCellNoise(Bool compatibilityMode, CString& out, UInt32 flags);

} // namespace yarbo
