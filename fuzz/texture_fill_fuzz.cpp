// The texture fill on small argument combinations, writing into a buffer of exactly the rows
// the arguments describe (so that AddressSanitizer sees any byte written outside them), with
// allocation faults.
#include <cstring>
#include <memory>

#include "fuzz/fuzz_host.h"
#include "yarbo/kd_programfactory_noise.h"

namespace {

using namespace yarbo;

// The smallest row pitch that holds the longest row of `width` and the layers' whole tiles.
Int SmallestPitch(Int width, const NoiseLayerSet& layers)
{
  // Starting at 256 texels gives a pitch of at least 4096 bytes, even when the width is zero or
  // negative.
  Int texels = width > 256 ? width : 256;
  for (const auto* node = layers.GetFirst(); node; node = layers.GetNext(node))
  {
    const Int power = node->_key._permutationTablePower;
    // Powers outside 0 to 16 add nothing to the pitch. The input makes such layers on purpose,
    // with powers from -1 to 17.
    if (power < 0 || power > 16 || width < 1)
      continue;
    const Int n = Int{1} << power;
    // Rounds the width up to whole tiles: width 300 with power 7 has n = 128 and gives 384 texels.
    const Int tiled = (width + n - 1) / n * n;
    texels = tiled > texels ? tiled : texels;
  }
  return texels * 16;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace yarbo::fuzz;
  FuzzInput input(data, size);
  const std::uint8_t control = input.Byte();
  const bool compatibilityMode = input.Byte() & 1;
  const UInt32 noiseDataMode = input.Byte() % 8;
  // The remainder keeps its sign, so widths run from -1099 to 1099, with zero and negative ones
  // among them.
  const Int width = static_cast<std::int16_t>(input.Word() & 0xffff) % 1100;
  // From -4 to 4 texels, so the pitch also comes out up to 64 bytes too short for the longest row.
  const int pitchDelta = static_cast<std::int8_t>(input.Byte()) % 5;

  NoiseLayerSet layers;
  FbmTableSet fbmTables;
  for (int count = input.Byte() % 5; count > 0; --count)
    if (!layers.Insert({input.Word(), Int{input.Byte() % 19} - 1}).IsOk())
      Fail("layer insert");
  Int rows = 4 * layers.GetCount();
  for (int count = input.Byte() % 3; count > 0; --count)
  {
    const FbmTableEntry table{input.Byte() / 16.0f, input.Byte() / 32.0f, static_cast<std::int8_t>(input.Byte())};
    if (!fbmTables.Insert(table).IsOk())
      Fail("fbm insert");
    // Four slots share a row, so slot 9 needs 3 rows; a negative slot adds none.
    if (table._slot >= 0 && (table._slot >> 2) + 1 > rows)
      rows = (table._slot >> 2) + 1;
  }
  rows = rows > 1 ? rows : 1;
  const Int rowPitch = SmallestPitch(width, layers) + 16 * pitchDelta;
  const Int bytes = rowPitch > 0 ? rows * rowPitch : 1;
  // Skips buffers over 16 MiB: a power of 16 makes a 1 MiB pitch, which 32 rows would take past
  // the limit.
  if (bytes > (Int{1} << 24))
    return 0;
  const std::unique_ptr<std::uint8_t[]> texels(new std::uint8_t[static_cast<std::size_t>(bytes)]);
  std::memset(texels.get(), 0, static_cast<std::size_t>(bytes));
  const ObjectHeader* noise = GetNoise(compatibilityMode);

  RunWithFaults(control, [&] {
    const Result<void> filled = KaleidonNoiseInterface::ProgramFactoryInitNoiseData(
      noise, width, noiseDataMode, rowPitch, layers, fbmTables, texels.get());
    // A failure must carry an error whose class id is not empty; a success needs no more.
    YARBO_FUZZ_CHECK(filled.IsOk() || !filled.GetError().GetClassId().GetView().empty());
  });
  return 0;
}
