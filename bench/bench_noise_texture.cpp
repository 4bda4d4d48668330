// Filling a 4096-texel-wide noise texture (four layers of power 8, two fbm tables, 17 rows of
// 64 KiB) for each class, beside its bound measured in the same run: the larger of a `memset`
// of as many bytes as the fill writes and a chain of as many generator steps as the fill makes
// values (r18_compatibility: 4n gradient components, n - 1 shuffle steps and n random values
// per layer; future_version: none, the host makes its tables).
//
// The figure is `ratio_to_bound`: bound time / fill time (goal: at least 0.5 for
// r18_compatibility). `bytes_per_second` counts the bytes the fill actually writes, found by
// filling over two different backgrounds; `written_bytes` and `generated_values` give the sizes
// of the two bounds, `memset_us`, `chain_us` and `fill_us` the mean times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "noise/kd_noise_texture.h"
#include "noise/kd_r18_noise_generator.h"

namespace yarbo {
namespace {

constexpr Int kWidth = 4096;
constexpr Int kRowPitch = kWidth * 16;
constexpr Int kRows = 17; // four layers of four rows, and row 16 for the fbm tables
constexpr Int kPower = 8;
constexpr Int kLayers = 4;

template <typename F> double Seconds(F&& f)
{
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct TextureArguments
{
  NoiseLayerSet _layers;
  FbmTableSet _fbmTables;
  Bool _ok = true;

  TextureArguments()
  {
    for (UInt32 seed : {11u, 22u, 33u, 44u})
      _ok = _ok && _layers.Insert({seed, kPower}).IsOk();
    for (Int slot : {64, 65})
      _ok = _ok && _fbmTables.Insert({2.0f, 0.9f, slot}).IsOk();
  }

  Bool Fill(Bool compatibilityMode, std::vector<char>& texels) const
  {
    return InitNoiseData(compatibilityMode, kWidth, 3, kRowPitch, _layers, _fbmTables, texels.data()).IsOk();
  }
};

// The bytes a fill writes: those that differ from a background of 0x00 or from one of 0xff (no
// written byte can equal both).
Int CountWrittenBytes(const TextureArguments& arguments, Bool compatibilityMode)
{
  std::vector<char> zeros(static_cast<size_t>(kRows * kRowPitch), 0);
  std::vector<char> ones(zeros.size(), static_cast<char>(0xff));
  if (!arguments.Fill(compatibilityMode, zeros) || !arguments.Fill(compatibilityMode, ones))
    return -1;
  Int written = 0;
  for (size_t i = 0; i < zeros.size(); ++i)
    written += zeros[i] != 0 || ones[i] != static_cast<char>(0xff);
  return written;
}

void BM_NoiseTextureFill(benchmark::State& state)
{
  const Bool compatibilityMode = state.range(0) != 0;
  const TextureArguments arguments;
  if (!arguments._ok)
    state.SkipWithError("no memory for the layer or fbm set");
  const Int written = CountWrittenBytes(arguments, compatibilityMode);
  if (written < 0)
    state.SkipWithError("the fill failed");
  const Int n = Int{1} << kPower;
  const Int generated = compatibilityMode ? kLayers * (4 * n + (n - 1) + n) : 0;

  std::vector<char> texels(static_cast<size_t>(kRows * kRowPitch));
  std::vector<char> memsetBytes(static_cast<size_t>(written > 0 ? written : 1));
  double fillSeconds = 0;
  double memsetSeconds = 0;
  double chainSeconds = 0;
  UInt32 chain = 1;
  for (auto _ : state)
  {
    memsetSeconds += Seconds([&] {
      std::memset(memsetBytes.data(), static_cast<int>(chain & 0x7f), memsetBytes.size());
      benchmark::ClobberMemory();
    });
    chainSeconds += Seconds([&] {
      for (Int k = 0; k < generated; ++k)
        chain = R18Step(chain);
      benchmark::DoNotOptimize(chain);
    });
    Bool ok = true;
    const double fill = Seconds([&] {
      ok = arguments.Fill(compatibilityMode, texels);
      benchmark::ClobberMemory();
    });
    if (!ok)
      state.SkipWithError("the fill failed");
    fillSeconds += fill;
    state.SetIterationTime(fill);
  }
  const double iterations = static_cast<double>(state.iterations());
  const double boundSeconds = memsetSeconds > chainSeconds ? memsetSeconds : chainSeconds;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * written);
  state.counters["written_bytes"] = benchmark::Counter(static_cast<double>(written));
  state.counters["generated_values"] = benchmark::Counter(static_cast<double>(generated));
  state.counters["memset_us"] = benchmark::Counter(1e6 * memsetSeconds / iterations);
  state.counters["chain_us"] = benchmark::Counter(1e6 * chainSeconds / iterations);
  state.counters["fill_us"] = benchmark::Counter(1e6 * fillSeconds / iterations);
  state.counters["ratio_to_bound"] = benchmark::Counter(boundSeconds / fillSeconds);
}
BENCHMARK(BM_NoiseTextureFill)->ArgName("r18_compatibility")->Arg(1)->Arg(0)->UseManualTime();

} // namespace
} // namespace yarbo
