// The function set and code assembly on sequences of identifiers and flags, with allocation
// faults: the closure and the code stay consistent and nothing leaks. The replay test
// compiles what the corpus inputs write.
#include <vector>

#include "fuzz/fuzz_host.h"
#include "fuzz/noise_code_target.h"
#include "noise/kd_noise_catalogue.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo::fuzz {
namespace {

constexpr Id kUnknownId = MakeId("net.yarbo.kaleidon.noise.unknown");

} // namespace

NoiseCodeOutput GenerateNoiseCode(const std::uint8_t* data, std::size_t size)
{
  FuzzInput input(data, size);
  NoiseCodeOutput output;
  const std::uint8_t control = input.Byte();
  output.compatibilityMode = input.Byte() & 1;
  output.noiseDataMode = input.Byte() % 8;
  const auto identifiers = GetNoiseCatalogue();
  struct Request
  {
    Id id;
    UInt32 flags;
  };
  std::vector<Request> requests;
  Bool anyKnown = false;
  while (!input.AtEnd() && requests.size() < 64)
  {
    const std::size_t index = input.Byte();
    const UInt32 flags = input.Byte();
    requests.push_back({index < identifiers.size() ? identifiers[index]._id : kUnknownId, flags});
    anyKnown = anyKnown || index < identifiers.size();
  }
  const ObjectHeader* noise = GetNoise(output.compatibilityMode);

  int run = 0; // the first run has no faults
  RunWithFaults(control, [&] {
    const Bool unfaulted = run++ == 0;
    NoiseFunctionSet set;
    for (const Request& r : requests)
    {
      const Result<void> added = KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, set, r.id, r.flags);
      if (!added.IsOk())
      {
        const Bool outOfMemory = added.GetError().GetClassId() == MakeId("net.yarbo.error.outofmemory");
        YARBO_FUZZ_CHECK(outOfMemory && !unfaulted);
      }
    }
    CString code;
    KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, set, output.noiseDataMode, code);
    // A failed allocation while writing loses pieces of the code, and nothing is reported.
    if (!unfaulted)
      return;
    // An identifier the generator does not know enters the set but adds no text.
    YARBO_FUZZ_CHECK(anyKnown == (code.GetLength() > 0));
    output.code = std::string(code.GetView());
  });
  return output;
}

} // namespace yarbo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  (void)yarbo::fuzz::GenerateNoiseCode(data, size);
  return 0;
}
