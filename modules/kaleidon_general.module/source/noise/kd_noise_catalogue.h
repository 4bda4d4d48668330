// The noise catalogue: one row per noise identifier the generator accepts, with everything
// the call builder, the dependency closure and the code assembly know of it.
//
// Adding or changing a noise function means one row here and one definition text with its
// emitter (kd_noise_emitters.h).
#pragma once

#include <cstddef>
#include <span>

#include "yarbo/id.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/text.h"

namespace yarbo {

// The parameters a declaration lists after `NoiseData data`, as bits; the position `p` is a
// vec4 unless kVec3Position is set.
enum NoiseParameters : UInt32
{
  kFbmDataParameter = 1,            // ", FbmData fbmData"
  kVec3Position = 2,                // ", vec3 p" instead of ", vec4 p"
  kOctavesParameter = 4,            // ", float octaves"
  kOffsetAndThresholdParameters = 8 // ", float offset, float threshold"
};

// How a dependency's flags follow from the flags of the function that calls it.
enum class NoiseDependencyFlags : UInt32
{
  Unchanged,
  ClearAbsolute,
  SetAbsolute,
  OnlyWhenAbsolute, // the flags as they are, and only when ABSOLUTE is set
  ClearAbsoluteAndRepeat,
};

struct NoiseDependency
{
  Id _id; // always a family identifier: "net.yarbo.kaleidon.noise.snoise4d", never "...snoise"
  NoiseDependencyFlags _flags;
};

// Appends the complete definition of a row's function in the variant that `flags` selects
// (see kd_noise_emitters.h for what each reads).
using NoiseDefinitionWriter = void (*)(Bool compatibilityMode, CString& out, UInt32 noiseDataMode, UInt32 flags);

struct NoiseCatalogueRow
{
  Id _id;
  const char* _glslName;
  UInt32 _keptFlags;  // the KALEIDON_NOISE_FLAGS that survive the correction
  UInt32 _parameters; // NoiseParameters
  NoiseDefinitionWriter _write;
  NoiseDependency _dependencies[3];
  std::size_t _dependencyCount;

  // The functions this row's text calls, in the order they are requested.
  std::span<const NoiseDependency> GetDependencies() const { return {_dependencies, _dependencyCount}; }
};

// The number of accepted identifiers.
inline constexpr std::size_t kNoiseIdentifierCount = 33;

// The accepted identifiers in match order.
std::span<const NoiseCatalogueRow> GetNoiseCatalogue();

// The row of `id` by `Id` equality, or null for an identifier the generator does not know.
const NoiseCatalogueRow* FindNoiseCatalogueRow(const Id& id);

// The position in the catalogue of the first row with `row`'s GLSL name: rows that name one
// function ("...noise.snoise" and "...noise.snoise4d") share it.
std::size_t GetNoiseFunctionIndex(const NoiseCatalogueRow& row);

// The flags under which `dependency` is requested by a function with `flags`; false when it is
// not requested at all.
Bool GetDependencyFlags(const NoiseDependency& dependency, UInt32 flags, UInt32& dependencyFlags);

} // namespace yarbo
