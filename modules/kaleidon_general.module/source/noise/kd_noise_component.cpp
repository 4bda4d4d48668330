/*
 * Connects the noise generator's free functions to the method table of the noise component. The
 * object's only state used here is its compatibility mode, set by an initializer or copied from
 * another object. The slot functions read it from `self` and pass it on to code assembly and
 * texture filling, so one set of methods serves both modes.
 */
#include "kd_noise_component.h"

#include "classes/kd_method_table_part.h"
#include "kd_noise_call.h"
#include "kd_noise_closure.h"
#include "kd_noise_code.h"
#include "kd_noise_texture.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {
namespace {

// The cast applies no offset, so `self` must be the address of the KaleidonNoiseImpl data itself.
Bool CompatibilityModeOf(const void* self)
{
  return static_cast<const KaleidonNoiseImpl*>(self)->_compatibilityMode;
}

// The slot implementations, by the names of their methods (which hide the generator's functions
// of the same names: those are called by their qualified names).
struct NoiseMethods
{
  static void ProgramFactoryAddNoiseCode(void* self, const NoiseFunctionSet& functions, UInt32 noiseDataMode,
                                         CString& output)
  {
    yarbo::ProgramFactoryAddNoiseCode(CompatibilityModeOf(self), functions, noiseDataMode, output);
  }

  static Result<void> ProgramFactoryInitNoiseData(void* self, Int width, UInt32 noiseDataMode, Int rowPitch,
                                                  const NoiseLayerSet& layers, const FbmTableSet& fbmTables,
                                                  void* texels)
  {
    return InitNoiseData(CompatibilityModeOf(self), width, noiseDataMode, rowPitch, layers, fbmTables, texels);
  }

  // The call builder and the closure read no state of the object.
  static Result<CString> ProgramFactoryAddNoiseCall(void*, const Id& noiseId, UInt32& flags, const CString& target,
                                                    const CString& arguments)
  {
    return yarbo::ProgramFactoryAddNoiseCall(noiseId, flags, target, arguments);
  }

  static Result<void> ProgramFactoryAddNoiseFunction(void*, NoiseFunctionSet& functions, const Id& noiseId,
                                                     UInt32 flags)
  {
    return yarbo::ProgramFactoryAddNoiseFunction(functions, noiseId, flags);
  }
};

void DoNothing(void*) {}

} // namespace

// Has the signature that MakeKaleidonNoiseCallbacks takes as `init`, like its counterpart below;
// the one passed there decides the mode. Null data is ignored.
void SetCompatibilityModeOn(void* data)
{
  if (data)
    static_cast<KaleidonNoiseImpl*>(data)->_compatibilityMode = true;
}

void SetCompatibilityModeOff(void* data)
{
  if (data)
    static_cast<KaleidonNoiseImpl*>(data)->_compatibilityMode = false;
}

// Copies the mode alone. Both pointers must refer to KaleidonNoiseImpl data, since unlike the
// initializers this step has no null test.
Result<void> CopyCompatibilityMode(void* destination, const void* source)
{
  static_cast<KaleidonNoiseImpl*>(destination)->_compatibilityMode = CompatibilityModeOf(source);
  return Ok();
}

// Looks up the part of the table that belongs to the noise interface and fills its slots from
// NoiseMethods. Without such a part it returns false before any slot is written.
Bool FillKaleidonNoiseMethodTable(ClassObject* cls, Int componentOffset, MethodEntry* copyTarget)
{
  MethodEntry* noise =
    GetComponentMethodTablePart(cls, KaleidonNoiseInterface::kId, KaleidonNoiseInterface::kSlotCount, copyTarget);
  if (!noise)
    return false;
  KaleidonNoiseInterface::SetMethods<NoiseMethods>(noise, componentOffset);
  return true;
}

// The initializer is the one callback that varies; the others are the same for each component
// built here. The entries are positional, so their order must match the members of
// ComponentCallbacks.
ComponentCallbacks MakeKaleidonNoiseCallbacks(void (*init)(void* data))
{
  // No member is described: the success step stands in the place of the description.
  return ComponentCallbacks{
    init,        DoNothing, SetResultOk, DoNothing, CopyCompatibilityMode, FillKaleidonNoiseMethodTable,
    SetResultOk, DoNothing, SetResultOk};
}

} // namespace yarbo
