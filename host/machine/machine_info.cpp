/*
 * Answers the host's machine query by id: an atomic override, when set, wins over the processor's
 * own answer, which is read once and then kept. Setting or clearing the override takes effect on
 * later queries, because only the processor's answer is cached.
 */
#include "host/machine/machine_info.h"

#include <atomic>
#include <cpuid.h>

#include "host/errors/errors.h"

namespace yarbo::host {
namespace {

// -1: no override; 0 or 1: the overriding answer.
std::atomic<int> g_sse42Override{-1};

Bool ProcessorSupportsSse42()
{
  static const Bool supported = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // `__get_cpuid` returns 0 when the processor does not offer leaf 1; the answer is then false.
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSE4_2) != 0;
  }();
  return supported;
}

} // namespace

Result<Bool> GetMachineBoolValue(const Id& id)
{
  if (id == kMachineInfoSupportsSse42)
  {
    const int forced = g_sse42Override.load(std::memory_order_relaxed);
    return forced >= 0 ? forced == 1 : ProcessorSupportsSse42();
  }
  return MakeIllegalArgument("the host has no machine value @", {id});
}

void OverrideSse42Support(Bool supported)
{
  g_sse42Override.store(supported ? 1 : 0, std::memory_order_relaxed);
}

void ClearMachineInfoOverrides()
{
  g_sse42Override.store(-1, std::memory_order_relaxed);
}

const MachineInfoInterfaceTable kMachineInfoTable = {GetMachineBoolValue};

} // namespace yarbo::host
