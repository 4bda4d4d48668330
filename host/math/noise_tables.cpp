/*
 * Builds seeded noise tables and serves them through a table of function pointers. `Alloc` gives
 * an object that points at static one-entry tables; `Init` fills a whole new block and then swaps
 * it in, so the getters find valid pointers at either stage. The permutation and random getters
 * hand out pointers into the object's block, which the next successful `Init` or `Free`
 * invalidates, while gradient and fbm tables are copied into the caller's array. Process-wide
 * counters let tests fail chosen calls.
 */
#include "host/math/noise_tables.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <math.h>

#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo {

struct NoiseObject
{
  Int _power;
  void* _tables; // the block behind the four table pointers; null for the built-in tables
  const UInt16* _permutation;
  const Vector4f32* _gradients[2]; // gradient table 1, gradient table 2
  const Vector4f32* _random;
};

struct FbmRecord
{
  DestructibleHead _head;
  Float32 _table[host::kBuiltInFbmTableLength];
};

namespace host {
namespace {

// The permutation and random getters also return these for a null object, so their callers can
// still read one valid entry.
constexpr UInt16 kPowerZeroPermutation[1] = {0};
constexpr Vector4f32 kPowerZeroGradients[2][1] = {{{1.0f, 0.0f, 0.0f, 0.0f}}, {{0.0f, 1.0f, 0.0f, 0.0f}}};
constexpr Vector4f32 kPowerZeroRandom[1] = {{0.0f, 0.0f, 0.0f, 0.0f}};

struct FaultCounter
{
  std::atomic<Int> _failAt{0};
  std::atomic<Int> _calls{0};

  void Set(Int failAt)
  {
    _failAt.store(failAt);
    _calls.store(0);
  }
  Bool Hit()
  {
    const Int failAt = _failAt.load();
    // The count advances only while a fault is set. With `failAt` 3 the calls see 1, 2 and 3 and
    // the third hits; later calls have moved past it and succeed.
    return failAt > 0 && _calls.fetch_add(1) + 1 == failAt;
  }
};

FaultCounter g_fbmTableFaults;
FaultCounter g_initFaults;
FaultCounter g_gradientTableFaults;

template <std::size_t N> Error InjectedFault(const char (&message)[N])
{
  return MakeError(HostError::IllegalArgument, YARBO_HERE, ConstString(message));
}

// splitmix64: a full-period 64-bit generator whose outputs pass the usual statistical batteries.
class SplitMix64
{
public:
  explicit SplitMix64(UInt seed) : _state(seed) {}

  UInt Next()
  {
    UInt z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in 0 ... bound - 1 (the multiply-shift bias is below bound / 2^64).
  UInt Below(UInt bound) { return static_cast<UInt>((static_cast<unsigned __int128>(Next()) * bound) >> 64); }
  // Uniform in [-1, 1) on a grid of 2^-23, exactly representable.
  Float32 Signed() { return static_cast<Float32>(static_cast<Float64>(Next() >> 40) * 0x1p-23) - 1.0f; }

private:
  UInt _state;
};

Vector4f32 UnitGradient(SplitMix64& random)
{
  for (;;)
  {
    // A braced list is evaluated left to right, so the four draws reach x, y, z and w in a fixed
    // order and a seed keeps giving the same vectors.
    const Vector4f32 v = {random.Signed(), random.Signed(), random.Signed(), random.Signed()};
    const Float32 lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w;
    // Without the upper bound the cube's corners would be favoured; the lower one keeps tiny
    // lengths out of the division. The ball fills about 31% of the cube, so a vector takes a
    // little over three tries on average.
    if (lengthSquared > 1e-4f && lengthSquared <= 1.0f)
    {
      const Float32 scale = 1.0f / sqrtf(lengthSquared);
      return {v.x * scale, v.y * scale, v.z * scale, v.w * scale};
    }
  }
}

// The one block of an object's tables: the permutation (padded to 16 bytes), then gradient
// table 1, gradient table 2 and the random table.
Int PermutationBytes(Int n)
{
  // Rounding up to 16 keeps the vectors behind the permutation on a 16-byte boundary of the block:
  // n = 4 needs 8 bytes and gets 16, n = 16 needs 32 and gets just that.
  return (n * static_cast<Int>(sizeof(UInt16)) + 15) & ~Int{15};
}

// `block` must hold `PermutationBytes(n)` bytes plus 3 * n vectors. All tables draw from one
// stream in turn, so reordering the loops would change what a seed produces. The object's previous
// block is not freed here; that is left to the caller.
void BuildTables(NoiseObject& noise, void* block, UInt32 seed, Int power)
{
  const Int n = Int{1} << power;
  auto* permutation = static_cast<UInt16*>(block);
  auto* vectors = reinterpret_cast<Vector4f32*>(static_cast<char*>(block) + PermutationBytes(n));
  SplitMix64 random(seed);
  for (Int i = 0; i < n; ++i)
    permutation[i] = static_cast<UInt16>(i);
  // Entry i is swapped with one of 0 ... i, itself included, hence the bound i + 1. For n = 1 the
  // loop does not run and the permutation stays {0}.
  for (Int i = n - 1; i > 0; --i)
  {
    const Int j = static_cast<Int>(random.Below(static_cast<UInt>(i + 1)));
    const UInt16 t = permutation[i];
    permutation[i] = permutation[j];
    permutation[j] = t;
  }
  for (Int i = 0; i < 2 * n; ++i)
    vectors[i] = UnitGradient(random);
  for (Int i = 2 * n; i < 3 * n; ++i)
    vectors[i] = {random.Signed(), random.Signed(), random.Signed(), random.Signed()};
  noise._power = power;
  noise._tables = block;
  noise._permutation = permutation;
  noise._gradients[0] = vectors;
  noise._gradients[1] = vectors + n;
  noise._random = vectors + 2 * n;
}

void UsePowerZeroTables(NoiseObject& noise)
{
  noise._power = 0;
  // Null tells `Init` and `Free` that there is no block to give back, as these tables are static.
  noise._tables = nullptr;
  noise._permutation = kPowerZeroPermutation;
  noise._gradients[0] = kPowerZeroGradients[0];
  noise._gradients[1] = kPowerZeroGradients[1];
  noise._random = kPowerZeroRandom;
}

NoiseObject* Alloc(const SourceLocation& location)
{
  auto* noise = static_cast<NoiseObject*>(SystemInterface::Alloc(sizeof(NoiseObject), location));
  if (noise)
    UsePowerZeroTables(*noise);
  return noise;
}

// The record owns nothing beyond its own block.
void DestructFbmRecord(void*) {}

// Returns null for a null noise object as well as when memory runs out. The object is only tested,
// never read, so the weights do not depend on its seed or power.
FbmRecord* InitFbm(NoiseObject* noise, Float32 lacunarity, Float32 increment)
{
  if (!noise)
    return nullptr;
  auto* fbm = static_cast<FbmRecord*>(SystemInterface::Alloc(sizeof(FbmRecord), YARBO_HERE));
  if (!fbm)
    return nullptr;
  fbm->_head._destruct = DestructFbmRecord;
  fbm->_table[0] = lacunarity;
  Float32 f = 1.0f;
  for (Int k = 1; k < kBuiltInFbmTableLength; ++k)
  {
    // Here f is lacunarity^(k - 1), because it is multiplied only after use. Lacunarity 2 and
    // increment 1 give entries 1, 2 and 3 the weights 1, 0.5 and 0.25.
    fbm->_table[k] = powf(f, -increment);
    f *= lacunarity;
  }
  return fbm;
}

Result<void> GetFbmTable(const NoiseObject* noise, const FbmRecord* fbm, BaseArray<Float32>& table)
{
  if (!noise || !fbm)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  // Counted after the null check, so a call with a null argument does not use up a place in the
  // count.
  if (g_fbmTableFaults.Hit())
    return InjectedFault("injected fault in NoiseInterface::GetFbmTable");
  if (!table.Resize(kBuiltInFbmTableLength, YARBO_HERE))
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  std::memcpy(table.GetData(), fbm->_table, sizeof(fbm->_table));
  return Ok();
}

Result<void> Init(NoiseObject* noise, UInt32 seed, Int power)
{
  if (!noise)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  // Must come before the shift and the size computation below, which both rely on this range.
  if (power < 0 || power > kMaxNoiseTablePower)
    return MakeError(
      HostError::IllegalArgument, YARBO_HERE,
      Format("noise table power @ is outside 0 to @", {FormatArg(power), FormatArg(kMaxNoiseTablePower)}));
  if (g_initFaults.Hit())
    return InjectedFault("injected fault in NoiseInterface::Init");
  const Int n = Int{1} << power;
  // With 16-byte vectors, power 8 gives n = 256 and 512 + 3 * 256 * 16 = 12800 bytes.
  void* block = SystemInterface::Alloc(PermutationBytes(n) + 3 * n * static_cast<Int>(sizeof(Vector4f32)), YARBO_HERE);
  if (!block)
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  // Saved before `BuildTables` overwrites the field, or the old block would leak. Each failure has
  // returned by now, so the object is touched only when the new block exists.
  void* old = noise->_tables;
  BuildTables(*noise, block, seed, power);
  if (old)
    SystemInterface::Free(old);
  return Ok();
}

Int GetPermutationTablePower(const NoiseObject* noise)
{
  return noise ? noise->_power : 0;
}

const UInt16* GetPermutationTable(const NoiseObject* noise)
{
  return noise ? noise->_permutation : kPowerZeroPermutation;
}

Result<void> GetGradientTable(const NoiseObject* noise, Bool first, BaseArray<Vector4f32>& table)
{
  if (!noise)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  if (g_gradientTableFaults.Hit())
    return InjectedFault("injected fault in NoiseInterface::GetGradientTable");
  const Int n = Int{1} << noise->_power;
  if (!table.Resize(n, YARBO_HERE))
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  // `first` picks index 0, gradient table 1. `Init` sets `_power` together with the pointers, so n
  // matches the length of the table copied.
  std::memcpy(table.GetData(), noise->_gradients[first ? 0 : 1], static_cast<std::size_t>(n) * sizeof(Vector4f32));
  return Ok();
}

const Vector4f32* GetRandomTable(const NoiseObject* noise)
{
  return noise ? noise->_random : kPowerZeroRandom;
}

void Free(NoiseObject* noise)
{
  if (!noise)
    return;
  if (noise->_tables)
    SystemInterface::Free(noise->_tables);
  SystemInterface::Free(noise);
}

} // namespace

// The entries are positional: their order has to follow the fields of `NoiseInterfaceTable`.
const NoiseInterfaceTable kNoiseTables = {
  Alloc,          InitFbm, GetFbmTable, Init, GetPermutationTablePower, GetPermutationTable, GetGradientTable,
  GetRandomTable, Free,
};

void SetNoiseFaults(const NoiseFaults& faults)
{
  g_fbmTableFaults.Set(faults._failFbmTable);
  g_initFaults.Set(faults._failInit);
  g_gradientTableFaults.Set(faults._failGradientTable);
}

void ClearNoiseFaults()
{
  // Default faults are all 0, which turns each counter off and restarts its count.
  SetNoiseFaults(NoiseFaults{});
}

} // namespace host
} // namespace yarbo
