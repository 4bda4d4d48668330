// The noise identifiers the generator accepts, in their match order, with the GLSL name of
// each and the variant flags its definition has.
#pragma once

#include <span>

#include "yarbo/id.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {

struct NoiseIdentifierInfo
{
  Id _id;
  const char* _glslName;
  UInt32 _keptFlags; // the KALEIDON_NOISE_FLAGS that survive the correction
};

// The 33 accepted identifiers in match order.
std::span<const NoiseIdentifierInfo> GetNoiseIdentifiers();

// The row of `id` by `Id` equality, or null for an identifier the generator does not know.
const NoiseIdentifierInfo* FindNoiseIdentifier(const Id& id);

} // namespace yarbo
