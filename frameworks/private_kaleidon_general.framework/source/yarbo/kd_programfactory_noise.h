// The Kaleidon noise code generator's public types: variant flags, the noise function set
// that a program factory fills per program, the layer and fbm-table sets of the noise
// texture, and `KaleidonNoiseInterface`, through which program factories call a noise object:
//
//   UInt32 flags = KALEIDON_NOISE_FLAGS_ABSOLUTE;
//   Result<CString> call = KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(noise, id, flags, target, args);
//   (void)KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, functions, id, flags);
//   KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, functions, noiseDataMode, source);
#pragma once

#include <bit>

#include "yarbo/base.h"
#include "yarbo/id.h"
#include "yarbo/id_reference.h"
#include "yarbo/kd_chained_hash_set.h"
#include "yarbo/text.h"
#include "yarbo/virtual_interface.h"

namespace yarbo {

// Variant bits of a noise function. A function with both is named with the suffixes in the
// order "A", "R" (e.g. `Turbulence4dAR`); no other bit has a meaning.
enum KALEIDON_NOISE_FLAGS : UInt32
{
  KALEIDON_NOISE_FLAGS_NONE = 0,
  KALEIDON_NOISE_FLAGS_ABSOLUTE = 1, // folds or takes the absolute value of its noise; suffix "A"
  KALEIDON_NOISE_FLAGS_REPEAT = 2,   // periodic in w; suffix "R" and a last parameter `int repeat`
};

// The 32-bit mix that the set keys' hashes start from, widened to 64 bits.
constexpr UInt MixHashBits32(UInt32 x)
{
  const UInt32 y = x ^ (x >> 20) ^ (x >> 12);
  return y ^ (y >> 7) ^ (y >> 4);
}

inline constexpr UInt kHashMultiplier = 0xBF58476D1CE4E5B9ull;

// One noise function of a shader: an identifier and its variant flags, stored unchanged.
// Equal by `Id` equality (the ownership bit does not count) and equal flags.
struct NoiseFunctionKey
{
  Id _noiseId;
  UInt32 _noiseFlags = 0;

  constexpr UInt GetHash() const
  {
    return MixHashBits32(_noiseFlags) + _noiseId.GetComparableWord() * kHashMultiplier + 1;
  }
  void AddReferences() const { AddIdReference(_noiseId); }
  void ReleaseReferences() const { ReleaseIdReference(_noiseId); }

  friend constexpr Bool operator==(const NoiseFunctionKey& a, const NoiseFunctionKey& b)
  {
    return a._noiseFlags == b._noiseFlags && a._noiseId == b._noiseId;
  }
};

// One noise layer of the noise texture; its tables have 1 << `_permutationTablePower` entries.
struct NoiseLayerEntry
{
  UInt32 _seed = 0;
  Int _permutationTablePower = 0;

  constexpr UInt GetHash() const
  {
    return MixHashBits32(_seed) + static_cast<UInt>(_permutationTablePower) * kHashMultiplier + 1;
  }
  friend constexpr Bool operator==(const NoiseLayerEntry&, const NoiseLayerEntry&) = default;
};

// One fbm table of the noise texture, in channel `_slot & 3` of row `_slot >> 2`. The two
// factors compare by their bits, so that equality agrees with the hash (0.0 and -0.0 are two
// entries, a NaN equals itself).
struct FbmTableEntry
{
  Float32 _lacunarity = 0.0f;
  Float32 _fractalIncrement = 0.0f;
  Int _slot = 0;

  constexpr UInt GetFactorBits() const
  {
    return (static_cast<UInt>(std::bit_cast<UInt32>(_lacunarity)) << 32) | std::bit_cast<UInt32>(_fractalIncrement);
  }
  constexpr UInt GetHash() const
  {
    return MixHashBits32(static_cast<UInt32>(_slot)) + (GetFactorBits() ^ static_cast<UInt>(_slot)) * kHashMultiplier +
           1;
  }
  friend constexpr Bool operator==(const FbmTableEntry& a, const FbmTableEntry& b)
  {
    return a._slot == b._slot && a.GetFactorBits() == b.GetFactorBits();
  }
};

// The caller's set of the noise functions a shader needs; its iteration order is the order of
// the emitted declarations and definitions.
using NoiseFunctionSet = ChainedHashSet<NoiseFunctionKey>;
// The noise texture's layers; layer L is the L-th entry in iteration order.
using NoiseLayerSet = ChainedHashSet<NoiseLayerEntry>;
// The fbm tables the noise texture holds besides its built-in one.
using FbmTableSet = ChainedHashSet<FbmTableEntry>;

// The methods of the noise code generator's interface in slot order, each with the signature
// hash that the family published for it.
//
// `ProgramFactoryAddNoiseCode` appends the forward declarations and definitions of `functions`
// to `output`; `ProgramFactoryInitNoiseData` fills the noise texture at `texels` for the layers
// and fbm tables; `ProgramFactoryAddNoiseCall` gives the statement "target = Name(arguments); \n"
// and corrects `flags` to the variants that exist; `ProgramFactoryAddNoiseFunction` records the
// function (noiseId, flags) and every noise function it calls in `functions`.
#define YARBO_KALEIDON_NOISE_METHODS(M)                                                                                \
  M(void, ProgramFactoryAddNoiseCode, (const NoiseFunctionSet& functions, UInt32 noiseDataMode, CString& output),      \
    (functions, noiseDataMode, output), 0xac1f6299ffd1aad9)                                                            \
  M(Result<void>, ProgramFactoryInitNoiseData,                                                                         \
    (Int width, UInt32 noiseDataMode, Int rowPitch, const NoiseLayerSet& layers, const FbmTableSet& fbmTables,         \
     void* texels),                                                                                                    \
    (width, noiseDataMode, rowPitch, layers, fbmTables, texels), 0xdc2810b03f022273)                                   \
  M(Result<CString>, ProgramFactoryAddNoiseCall,                                                                       \
    (const Id& noiseId, UInt32& flags, const CString& target, const CString& arguments),                               \
    (noiseId, flags, target, arguments), 0x46ec3a069bcf2dd1)                                                           \
  M(Result<void>, ProgramFactoryAddNoiseFunction, (NoiseFunctionSet & functions, const Id& noiseId, UInt32 flags),     \
    (functions, noiseId, flags), 0x486fd1b2116367af)

// The noise code generator's interface; the implementation of a slot gets the object plus the
// entry's adjustment first.
YARBO_VIRTUAL_INTERFACE(KaleidonNoiseInterface, "net.yarbo.kaleidon.interface.kaleidonnoise", const ObjectHeader*,
                        YARBO_KALEIDON_NOISE_METHODS)

} // namespace yarbo
