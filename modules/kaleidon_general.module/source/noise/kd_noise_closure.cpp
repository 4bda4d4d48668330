/*
 * Follows the catalogue's dependency lists recursively, so that the set names each function the
 * emitted GLSL will call.
 */
#include "kd_noise_closure.h"

#include "kd_noise_catalogue.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

// A failed insertion is reported from the host's result header, not with the set's own error.
constexpr SourceLocation kResultHeaderLocation = {"frameworks/core.framework/source/yarbo/utilities/resultbase.h", 153,
                                                  0};

} // namespace

Result<void> ProgramFactoryAddNoiseFunction(NoiseFunctionSet& set, const Id& noiseId, UInt32 flags)
{
  if (!set.Insert(NoiseFunctionKey{noiseId, flags}).IsOk())
    return MakeError(HostError::OutOfMemory, kResultHeaderLocation);
  const NoiseCatalogueRow* row = FindNoiseCatalogueRow(noiseId);
  if (row == nullptr)
    return Ok();
  // Nothing here detects a cycle: the recursion ends because the rows' dependencies only lead
  // downwards, as from OberNoise to Turbulence4d to SNoise4d. A new row must keep it so.
  for (const NoiseDependency& dependency : row->GetDependencies())
  {
    UInt32 dependencyFlags = 0;
    if (!GetDependencyFlags(dependency, flags, dependencyFlags))
      continue;
    Result<void> added = ProgramFactoryAddNoiseFunction(set, dependency._id, dependencyFlags);
    if (!added.IsOk())
      return added;
  }
  return Ok();
}

} // namespace yarbo
