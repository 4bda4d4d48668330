// Filling a 4096-texel-wide noise texture (four layers of power 8, two fbm tables, 17 rows of
// 64 KiB), beside `memset` of the same bytes in the same run. The figure is `ratio`: fill
// time / memset time, i.e. how many memsets of the texture one fill costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "kd_noise_texture.h"

namespace yarbo {
namespace {

constexpr Int kWidth = 4096;
constexpr Int kRowPitch = kWidth * 16;
constexpr Int kRows = 17; // four layers of four rows, and row 16 for the fbm tables

template <typename F> double Seconds(F&& f)
{
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_NoiseTextureFill(benchmark::State& state)
{
  const Bool compatibilityMode = state.range(0) != 0;
  NoiseLayerSet layers;
  FbmTableSet fbmTables;
  for (UInt32 seed : {11u, 22u, 33u, 44u})
    if (!layers.Insert({seed, 8}).IsOk())
      state.SkipWithError("no memory for the layer set");
  for (Int slot : {64, 65})
    if (!fbmTables.Insert({2.0f, 0.9f, slot}).IsOk())
      state.SkipWithError("no memory for the fbm set");
  std::vector<char> texels(static_cast<size_t>(kRows * kRowPitch));
  double fillSeconds = 0;
  double memsetSeconds = 0;
  for (auto _ : state)
  {
    memsetSeconds += Seconds([&] {
      std::memset(texels.data(), 0, texels.size());
      benchmark::ClobberMemory();
    });
    Bool ok = true;
    const double fill = Seconds([&] {
      ok = InitNoiseData(compatibilityMode, kWidth, 3, kRowPitch, layers, fbmTables, texels.data()).IsOk();
      benchmark::ClobberMemory();
    });
    if (!ok)
      state.SkipWithError("the fill failed");
    fillSeconds += fill;
    state.SetIterationTime(fill);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRows * kRowPitch);
  state.counters["ratio"] = benchmark::Counter(fillSeconds / memsetSeconds);
}
BENCHMARK(BM_NoiseTextureFill)->ArgName("r18_compatibility")->Arg(1)->Arg(0)->UseManualTime();

} // namespace
} // namespace yarbo
