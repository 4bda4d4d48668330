// The specification hash, copy and equality, each beside its natural limit measured in the same
// run. The figures are the `ratio` counters (limit time / measured time):
// - BM_SpecificationHash/N: the registered type's `GetHashCode` against a hand-written loop of
//   three `crc32q` streams over the same bytes (goal: at least 0.9 from 4 KiB on); `ns` is the
//   time per hash (goal at 24 bytes: at most 4 ns).
// - BM_SlicingByEight/N: the table path against one `crc32q` stream (goal: at least 0.2).
// - BM_SpecificationCopy/N, BM_SpecificationEqual/N: `CopyFrom` and `IsEqual` of values holding
//   N bytes against `memcpy` and `memcmp` of those bytes.
// - BM_SpecificationText/N: `ToString` of a value holding N bytes against a plain hand-written
//   hexadecimal encoding of the bytes into a new `std::string` (goal at 1 MiB: at least 0.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <nmmintrin.h>
#include <string>
#include <vector>

#include "datatypes/kd_crc32c.h"
#include "host/loader/loader.h"
#include "host/registry/registries.h"
#include "yarbo/kaleidon_specification.h"
#include "yarbo/registry_interface.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

constexpr int kRepetitions = 64;

// The loaded module's specification type, loaded once for the whole run.
DataType SpecificationType()
{
  static const DataType type = [] {
    Result<host::LoadedModule*> loaded = host::LoadModule(YARBO_BENCH_MODULE);
    if (!loaded.IsOk())
      return DataType{};
    const Registry* registry = RegistryInterface::FindRegistry(MakeId("net.yarbo.registry.datatypes"));
    const void* entry =
      RegistryInterface::FindEntry(registry, MakeId("net.yarbo.kaleidon.kaleidonspecification"), nullptr);
    return entry ? *static_cast<const DataType*>(entry) : DataType{};
  }();
  return type;
}

template <typename F> double Seconds(F&& f)
{
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRepetitions; ++i)
    f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `measured` and `limit` alternately and reports limit time / measured time.
template <typename M, typename L> void Compare(benchmark::State& state, M&& measured, L&& limit)
{
  double measuredSeconds = 0, limitSeconds = 0;
  for (auto _ : state)
  {
    const double m = Seconds(measured);
    limitSeconds += Seconds(limit);
    measuredSeconds += m;
    state.SetIterationTime(m);
  }
  const double calls = static_cast<double>(state.iterations()) * kRepetitions;
  state.counters["ratio"] = benchmark::Counter(limitSeconds / measuredSeconds);
  state.counters["ns"] = benchmark::Counter(measuredSeconds / calls * 1e9);
}

std::vector<UChar> Bytes(Int n)
{
  std::vector<UChar> bytes(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i)
    bytes[i] = static_cast<UChar>(i * 37 + 11);
  return bytes;
}

// A constructed specification holding `bytes`, destructed with the holder.
class Specification
{
public:
  Specification(DataType type, const std::vector<UChar>& bytes) : _type(type)
  {
    _type->_operations._construct(_type, &_value, 0, 1);
    KaleidonSpecification source{};
    _type->_operations._construct(_type, &source, 0, 1);
    source._data._data = const_cast<UChar*>(bytes.data());
    source._data._count = static_cast<Int>(bytes.size());
    Result<void> copied;
    _type->_operations._copyFrom(&copied, _type, &_value, 0, &source, 0, 1);
    source._data.MakeEmpty();
  }
  ~Specification() { _type->_operations._destruct(_type, &_value, 0, 1); }
  KaleidonSpecification* Get() { return &_value; }

private:
  DataType _type;
  KaleidonSpecification _value;
};

__attribute__((target("sse4.2"))) UInt32 ThreeStreamLimit(const UChar* p, Int n)
{
  const Int third = n / 24 * 8;
  UInt a = ~0u, b = 0, c = 0;
  for (Int i = 0; i < third; i += 8)
  {
    UInt x, y, z;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, p + third + i, 8);
    std::memcpy(&z, p + 2 * third + i, 8);
    a = _mm_crc32_u64(a, x);
    b = _mm_crc32_u64(b, y);
    c = _mm_crc32_u64(c, z);
  }
  return static_cast<UInt32>(a ^ b ^ c);
}

void BM_SpecificationHash(benchmark::State& state)
{
  const DataType type = SpecificationType();
  if (!type || !__builtin_cpu_supports("sse4.2"))
    return state.SkipWithError("needs the module and SSE4.2");
  const std::vector<UChar> bytes = Bytes(state.range(0));
  Specification value(type, bytes);
  Compare(
    state, [&] { benchmark::DoNotOptimize(type->_operations._getHashCode(type, value.Get())); },
    [&] { benchmark::DoNotOptimize(ThreeStreamLimit(bytes.data(), static_cast<Int>(bytes.size()))); });
}
BENCHMARK(BM_SpecificationHash)->Arg(24)->Arg(4096)->Arg(65536)->UseManualTime();

void BM_SlicingByEight(benchmark::State& state)
{
  if (!__builtin_cpu_supports("sse4.2"))
    return state.SkipWithError("needs SSE4.2");
  const std::vector<UChar> bytes = Bytes(state.range(0));
  const Int n = static_cast<Int>(bytes.size());
  Compare(
    state, [&] { benchmark::DoNotOptimize(Crc32cPortable(bytes.data(), n)); },
    [&] { benchmark::DoNotOptimize(Crc32cSse42SingleStream(bytes.data(), n)); });
}
BENCHMARK(BM_SlicingByEight)->Arg(24)->Arg(4096)->UseManualTime();

void BM_SpecificationCopy(benchmark::State& state)
{
  const DataType type = SpecificationType();
  if (!type)
    return state.SkipWithError("needs the module");
  const std::vector<UChar> bytes = Bytes(state.range(0));
  Specification source(type, bytes), destination(type, {});
  std::vector<UChar> target(bytes.size());
  Compare(
    state,
    [&] {
      Result<void> r;
      type->_operations._copyFrom(&r, type, destination.Get(), 0, source.Get(), 0, 1);
      benchmark::DoNotOptimize(destination.Get()->_data._data);
    },
    [&] {
      std::memcpy(target.data(), bytes.data(), bytes.size());
      benchmark::DoNotOptimize(target.data());
    });
}
BENCHMARK(BM_SpecificationCopy)->Arg(24)->Arg(4096)->UseManualTime();

void BM_SpecificationEqual(benchmark::State& state)
{
  const DataType type = SpecificationType();
  if (!type)
    return state.SkipWithError("needs the module");
  const std::vector<UChar> bytes = Bytes(state.range(0)), other = Bytes(state.range(0));
  Specification a(type, bytes), b(type, other);
  Compare(
    state, [&] { benchmark::DoNotOptimize(type->_operations._isEqual(type, a.Get(), b.Get(), 0)); },
    [&] { benchmark::DoNotOptimize(std::memcmp(bytes.data(), other.data(), bytes.size())); });
}
BENCHMARK(BM_SpecificationEqual)->Arg(24)->Arg(4096)->UseManualTime();

// Two lower-case hexadecimal digits per byte, a nibble at a time.
std::string PlainHex(const std::vector<UChar>& bytes)
{
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i)
  {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return text;
}

void BM_SpecificationText(benchmark::State& state)
{
  const DataType type = SpecificationType();
  if (!type)
    return state.SkipWithError("needs the module");
  const std::vector<UChar> bytes = Bytes(state.range(0));
  Specification value(type, bytes);
  Compare(
    state,
    [&] {
      String text;
      type->_operations._toString(&text, type, value.Get(), nullptr);
      benchmark::DoNotOptimize(text.GetChars());
    },
    [&] {
      const std::string text = PlainHex(bytes);
      benchmark::DoNotOptimize(text.data());
    });
}
BENCHMARK(BM_SpecificationText)->Arg(24)->Arg(1 << 20)->UseManualTime();

} // namespace
} // namespace yarbo
