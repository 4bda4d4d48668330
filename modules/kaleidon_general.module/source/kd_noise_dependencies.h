// The noise functions that each noise function's text calls, with the variant each is called in.
#pragma once

#include <span>

#include "yarbo/id.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {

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

// The functions that `id` calls, in the order they are requested; none for an identifier
// whose text calls no other noise function or that the generator does not know.
std::span<const NoiseDependency> GetNoiseDependencies(const Id& id);

// The flags under which `dependency` is requested by a function with `flags`; false when it is
// not requested at all.
Bool GetDependencyFlags(const NoiseDependency& dependency, UInt32 flags, UInt32& dependencyFlags);

} // namespace yarbo
