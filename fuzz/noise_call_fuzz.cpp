// The call builder on any identifier bytes, flags and texts, with allocation faults: a known
// identifier gives a statement that starts with the target and only clears flag bits; an
// unknown one gives an error and leaves the flags untouched.
#include <string>

#include "fuzz/fuzz_host.h"
#include "noise/kd_noise_catalogue.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/text_interface.h"

namespace yarbo::fuzz {
namespace {

CString Text(const std::string& text)
{
  Result<CString> r = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  return r.IsOk() ? r.GetValue() : CString();
}

} // namespace
} // namespace yarbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace yarbo;
  using namespace yarbo::fuzz;
  FuzzInput input(data, size);
  const std::uint8_t control = input.Byte();
  const bool compatibilityMode = input.Byte() & 1;
  const UInt32 flags = input.Word();
  const std::string identifier(input.Bytes(input.Byte()));
  const std::string target(input.Bytes(input.Byte()));
  const std::string arguments(input.Rest());
  const Id id = MakeId(identifier);
  const bool known = FindNoiseCatalogueRow(id) != nullptr;
  const ObjectHeader* noise = GetNoise(compatibilityMode);

  int run = 0; // the first run has no faults
  RunWithFaults(control, [&] {
    const Bool unfaulted = run++ == 0;
    const CString targetText = Text(target), argumentText = Text(arguments);
    UInt32 corrected = flags;
    const Result<CString> statement =
      KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(noise, id, corrected, targetText, argumentText);
    if (!statement.IsOk())
    {
      YARBO_FUZZ_CHECK(corrected == flags);
      YARBO_FUZZ_CHECK(!known || statement.GetError().GetClassId() == MakeId("net.yarbo.error.outofmemory"));
      return;
    }
    YARBO_FUZZ_CHECK(known);
    YARBO_FUZZ_CHECK((corrected & ~flags) == 0);
    // A piece that cannot be appended is left out, and the call still succeeds.
    YARBO_FUZZ_CHECK(!unfaulted || statement.GetValue().GetView().starts_with(targetText.GetView()));
  });
  return 0;
}
