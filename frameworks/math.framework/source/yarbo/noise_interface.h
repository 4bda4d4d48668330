// `NoiseInterface` of the host math framework: seeded permutation, gradient, random and
// fractal tables for procedural noise.
//
// A noise object is reference counted (release it with `ReleaseNoise`); `Init` builds its
// tables for a seed and a power p (tables of n = 1 << p entries). An fbm record describes
// an octave table for a lacunarity and an increment; it is a `DestructibleHead` block.
#pragma once

#include "yarbo/base.h"
#include "yarbo/basearray.h"
#include "yarbo/host_interface.h"
#include "yarbo/result.h"

namespace yarbo {

struct Vector4f32
{
  Float32 x, y, z, w;
};

struct NoiseObject;
struct FbmRecord;

#define YARBO_NOISE_INTERFACE_METHODS(M)                                                                               \
  M(NoiseObject*, Alloc, (const SourceLocation& location), (location))                                                 \
  M(FbmRecord*, InitFbm, (NoiseObject * noise, Float32 lacunarity, Float32 increment), (noise, lacunarity, increment)) \
  M(Result<void>, GetFbmTable, (const NoiseObject* noise, const FbmRecord* fbm, BaseArray<Float32>& table),            \
    (noise, fbm, table))                                                                                               \
  M(Result<void>, Init, (NoiseObject * noise, UInt32 seed, Int permutationTablePower),                                 \
    (noise, seed, permutationTablePower))                                                                              \
  M(Int, GetPermutationTablePower, (const NoiseObject* noise), (noise))                                                \
  M(const UInt16*, GetPermutationTable, (const NoiseObject* noise), (noise))                                           \
  M(Result<void>, GetGradientTable, (const NoiseObject* noise, Bool first, BaseArray<Vector4f32>& table),              \
    (noise, first, table))                                                                                             \
  M(const Vector4f32*, GetRandomTable, (const NoiseObject* noise), (noise))                                            \
  M(void, Free, (NoiseObject * noise), (noise))

YARBO_HOST_INTERFACE(NoiseInterface, "net.yarbo.render.interface.noise", YARBO_NOISE_INTERFACE_METHODS)

// Drops a reference to a noise object; the last one frees it through `NoiseInterface::Free`.
inline void ReleaseNoise(NoiseObject* noise)
{
  if (noise && DropReference(noise))
    NoiseInterface::Free(noise);
}

} // namespace yarbo
