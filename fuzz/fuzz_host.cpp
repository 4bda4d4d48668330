/*
 * Creates both noise objects on the first `GetNoise` and checks an operation for leaks by
 * comparing live block counts. A load or creation that fails ends in `Fail`, so the process aborts
 * before `GetNoise` returns. `RunWithFaults` takes its count after a first run, which keeps blocks
 * allocated by lazy loading out of the comparison.
 */
#include "fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/memory/allocator.h"
#include "host/runtime.h"
#include "host/tools/noise_module_session.h"
#include "yarbo/system_interface.h"

namespace yarbo::fuzz {
namespace {

struct LoadedNoise
{
  host::LoadedModule* module = nullptr;
  ObjectRef noise[2];

  LoadedNoise()
  {
    host::StartHostRuntime();
    Result<host::LoadedModule*> loaded = host::LoadModule(YARBO_FUZZ_MODULE, {});
    if (!loaded.IsOk())
      Fail("the module does not load");
    module = loaded.GetValue();
    // The index order must match the choice in `GetNoise`: 0 is "future_version", 1 is
    // "r18_compatibility".
    for (int c = 0; c < 2; ++c)
    {
      Result<ObjectRef> created = host::CreateNoiseObject(c == 0 ? "future_version" : "r18_compatibility");
      if (!created.IsOk())
        Fail("no noise object");
      noise[c] = created.GetValue();
    }
  }
};

} // namespace

void Fail(const char* what)
{
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

const ObjectHeader* GetNoise(bool compatibilityMode)
{
  // Never destroyed: the module stays loaded until the process ends.
  static LoadedNoise* const loaded = new LoadedNoise;
  return loaded->noise[compatibilityMode ? 1 : 0].Get();
}

void RunWithFaults(std::uint8_t control, const std::function<void()>& operation)
{
  operation();
  // Cleared before both counts, so that an error kept by the thread cannot shift the comparison.
  SystemInterface::SetCurrentError(Error());
  const Int before = host::GetLiveBlockCount();
  const Int n = control & 0x7f;
  // 0x03 fails the third allocation alone, 0x83 the third and all later ones; 0x80 masks to 0 and
  // sets no fault.
  if (n != 0)
    host::SetAllocatorFaults((control & 0x80) ? host::AllocatorFaults{0, n, nullptr, 0}
                                              : host::AllocatorFaults{n, 0, nullptr, 0});
  operation();
  host::ClearAllocatorFaults();
  SystemInterface::SetCurrentError(Error());
  if (host::GetLiveBlockCount() != before)
    Fail("blocks leaked");
}

} // namespace yarbo::fuzz
