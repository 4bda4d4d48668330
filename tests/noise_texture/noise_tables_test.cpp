/*
 * Runs the host's `NoiseInterface` on real noise objects and checks the tables it serves, the
 * errors it returns and the memory it holds. The helpers copy tables out of an object, so a
 * snapshot taken before a refused or failed `Init` can be compared with what the object serves
 * afterwards. Most tests keep their object in a `Noise` guard, while the one on reference counts
 * does its own releases. Injected faults and the live block count lie outside the objects, so
 * tests take a baseline first or clear the faults at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <math.h>
#include <vector>

#include "host/errors/errors.h"
#include "host/math/noise_tables.h"
#include "host/memory/allocator.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/noise_interface.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

using host::kBuiltInFbmTableLength;
using host::kMaxNoiseTablePower;

// A noise object that the test owns one reference to.
struct Noise
{
  Noise() : object(NoiseInterface::Alloc(YARBO_HERE)) {}
  // A failed `ASSERT_` returns from the test at once; the reference is still given back because
  // the release sits in a destructor.
  ~Noise() { ReleaseNoise(object); }
  NoiseObject* object;
};

std::vector<UInt16> Permutation(const NoiseObject* noise)
{
  const UInt16* p = NoiseInterface::GetPermutationTable(noise);
  // The getter gives only a pointer, so the length comes from the power: power 4 means 1 << 4 = 16
  // entries.
  return std::vector<UInt16>(p, p + (Int{1} << NoiseInterface::GetPermutationTablePower(noise)));
}

std::vector<Vector4f32> Gradients(const NoiseObject* noise, Bool first)
{
  BaseArray<Vector4f32> table;
  // `EXPECT_TRUE` is used because a fatal `ASSERT_` cannot stand in a function that returns a
  // value.
  EXPECT_TRUE(NoiseInterface::GetGradientTable(noise, first, table).IsOk());
  return std::vector<Vector4f32>(table.GetData(), table.GetData() + table.GetCount());
}

Float32 Length(const Vector4f32& v)
{
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
}

std::string ClassOf(const Result<void>& r)
{
  return std::string(r.GetError().GetClassId().GetView());
}

std::string MessageOf(const Result<void>& r)
{
  std::string storage;
  // The view may refer to `storage`, which ends with this function, so the text is copied into the
  // returned string.
  return std::string(host::ErrorMessageView(r.GetError(), storage));
}

TEST(NoiseTablesTest, EveryPowerGivesAPermutationAndUnitGradientsInTwoDifferentTables)
{
  for (Int power = 0; power <= kMaxNoiseTablePower; ++power)
  {
    SCOPED_TRACE(power);
    Noise noise;
    ASSERT_TRUE(NoiseInterface::Init(noise.object, 1234, power).IsOk());
    ASSERT_EQ(NoiseInterface::GetPermutationTablePower(noise.object), power);
    const Int n = Int{1} << power;
    std::vector<UInt16> sorted = Permutation(noise.object);
    std::sort(sorted.begin(), sorted.end());
    // Sorted, a permutation of 0 to n - 1 has each value at its own index; a duplicate or a gap
    // shifts at least one entry.
    for (Int i = 0; i < n; ++i)
      ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    const std::vector<Vector4f32> first = Gradients(noise.object, true);
    const std::vector<Vector4f32> second = Gradients(noise.object, false);
    ASSERT_EQ(static_cast<Int>(first.size()), n);
    ASSERT_EQ(static_cast<Int>(second.size()), n);
    Int same = 0;
    for (Int i = 0; i < n; ++i)
    {
      const auto& a = first[static_cast<size_t>(i)];
      const auto& b = second[static_cast<size_t>(i)];
      ASSERT_NEAR(Length(a), 1.0f, 1e-6f);
      ASSERT_NEAR(Length(b), 1.0f, 1e-6f);
      // Adds 1 only when all four components agree, so sharing a single component is allowed. The
      // expected total of 0 also covers power 0, where the single entries of the two tables must
      // differ.
      same += a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    EXPECT_EQ(same, 0);
  }
}

TEST(NoiseTablesTest, RandomValuesAreUniformInMinusOneToOne)
{
  Noise noise;
  ASSERT_TRUE(NoiseInterface::Init(noise.object, 99, 16).IsOk());
  const Vector4f32* random = NoiseInterface::GetRandomTable(noise.object);
  double sum = 0.0;
  int buckets[8] = {};
  for (Int i = 0; i < 65536; ++i)
    for (Float32 v : {random[i].x, random[i].y, random[i].z, random[i].w})
    {
      ASSERT_GE(v, -1.0f);
      ASSERT_LT(v, 1.0f);
      sum += v;
      // Spreads -1 to 1 over eight buckets, each 0.25 wide: -1 goes to bucket 0, and 0.5 to (0.5 +
      // 1) * 4 = 6.
      ++buckets[static_cast<int>((v + 1.0f) * 4.0f)];
    }
  EXPECT_NEAR(sum / (4 * 65536), 0.0, 0.01);
  // 4 * 65536 = 262144 values over 8 buckets give 32768 each. The standard deviation of such a
  // count is about 169, so 1000 leaves roughly six of them, and the fixed seed makes the result
  // repeatable.
  for (int b : buckets) // 32768 expected in each eighth
    EXPECT_NEAR(b, 32768, 1000);
}

TEST(NoiseTablesTest, TheSameSeedGivesTheSameTablesAndAnotherSeedOthers)
{
  Noise a, b, c;
  ASSERT_TRUE(NoiseInterface::Init(a.object, 7, 8).IsOk());
  ASSERT_TRUE(NoiseInterface::Init(b.object, 7, 8).IsOk());
  ASSERT_TRUE(NoiseInterface::Init(c.object, 8, 8).IsOk());
  EXPECT_EQ(Permutation(a.object), Permutation(b.object));
  EXPECT_NE(Permutation(a.object), Permutation(c.object));
  const auto ga = Gradients(a.object, true);
  const auto gb = Gradients(b.object, true);
  EXPECT_EQ(std::memcmp(ga.data(), gb.data(), ga.size() * sizeof(Vector4f32)), 0);
  // Power 8 gives 256 entries of four `Float32`, 16 bytes each.
  EXPECT_EQ(std::memcmp(NoiseInterface::GetRandomTable(a.object), NoiseInterface::GetRandomTable(b.object), 256 * 16),
            0);
  std::vector<UInt16> identity(256);
  for (int i = 0; i < 256; ++i)
    identity[static_cast<size_t>(i)] = static_cast<UInt16>(i);
  // The comparison with seed 8 shows only that the two orders differ; this one shows that seed 7
  // itself moved entries.
  EXPECT_NE(Permutation(a.object), identity);
}

TEST(NoiseTablesTest, BeforeInitAnObjectServesTheOneEntryTables)
{
  Noise noise;
  EXPECT_EQ(NoiseInterface::GetPermutationTablePower(noise.object), 0);
  EXPECT_EQ(NoiseInterface::GetPermutationTable(noise.object)[0], 0);
  const auto first = Gradients(noise.object, true);
  const auto second = Gradients(noise.object, false);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(Length(first[0]), 1.0f);
  EXPECT_EQ(Length(second[0]), 1.0f);
  EXPECT_NE(first[0].x, second[0].x);
}

TEST(NoiseTablesTest, InitRefusesPowersItCannotServeAndKeepsItsTables)
{
  Noise noise;
  ASSERT_TRUE(NoiseInterface::Init(noise.object, 5, 4).IsOk());
  const auto before = Permutation(noise.object);
  // -1 and `kMaxNoiseTablePower` + 1 lie just outside the range at either end. The low six bits of
  // -64 are all zero, so a shift that looked only at those would take it for power 0.
  constexpr Int kRefused[] = {-1, -64, kMaxNoiseTablePower + 1, 62};
  for (Int power : kRefused)
  {
    SCOPED_TRACE(power);
    const Result<void> r = NoiseInterface::Init(noise.object, 5, power);
    ASSERT_FALSE(r.IsOk());
    EXPECT_EQ(ClassOf(r), "net.yarbo.error.illegalargument");
    EXPECT_NE(MessageOf(r).find("is outside 0 to 16"), std::string::npos) << MessageOf(r);
    // Every refusal must leave the power 4 tables in place, so each round of the loop starts from
    // the same state.
    EXPECT_EQ(NoiseInterface::GetPermutationTablePower(noise.object), 4);
    EXPECT_EQ(Permutation(noise.object), before);
  }
  EXPECT_EQ(ClassOf(NoiseInterface::Init(nullptr, 5, 4)), "net.yarbo.error.nullptr");
}

TEST(NoiseTablesTest, TheBuiltInFbmTableHoldsTheLacunarityThenTheOctaveWeights)
{
  Noise noise;
  FbmRecord* fbm = NoiseInterface::InitFbm(noise.object, 2.1f, 0.5f);
  ASSERT_NE(fbm, nullptr);
  BaseArray<Float32> table;
  ASSERT_TRUE(NoiseInterface::GetFbmTable(noise.object, fbm, table).IsOk());
  ASSERT_EQ(table.GetCount(), kBuiltInFbmTableLength);
  EXPECT_EQ(table[0], 2.1f);
  EXPECT_EQ(table[1], 1.0f);
  EXPECT_EQ(table[2], powf(2.1f, -0.5f));
  Float32 f = 1.0f;
  for (Int k = 1; k < kBuiltInFbmTableLength; ++k)
  {
    SCOPED_TRACE(k);
    // The weight at k is f to the power -0.5, with f = 1, 2.1, 4.41 for k = 1, 2, 3, so `table[3]`
    // is about 0.476. Equality is exact, so f must be built by repeated `Float32` multiplication;
    // the next check compares with the closed form in double and needs a tolerance.
    EXPECT_EQ(table[k], powf(f, -0.5f));
    EXPECT_NEAR(table[k], std::pow(2.1, -0.5 * static_cast<double>(k - 1)), 1e-5);
    f *= 2.1f;
  }
  ReleaseDestructible(reinterpret_cast<DestructibleHead*>(fbm));
}

TEST(NoiseTablesTest, ReferencesKeepTheObjectUntilTheLastReleaseFreesItAndItsTables)
{
  const Int before = host::GetLiveBlockCount();
  NoiseObject* noise = NoiseInterface::Alloc(YARBO_HERE);
  ASSERT_NE(noise, nullptr);
  ASSERT_TRUE(NoiseInterface::Init(noise, 1, 10).IsOk());
  // The object and its tables together account for two blocks above the baseline.
  EXPECT_EQ(host::GetLiveBlockCount(), before + 2);
  AddReference(noise);
  ReleaseNoise(noise);
  // One of the two references is gone; reading the power shows that the object and its tables are
  // still there.
  EXPECT_EQ(NoiseInterface::GetPermutationTablePower(noise), 10);
  EXPECT_EQ(host::GetLiveBlockCount(), before + 2);
  ReleaseNoise(noise);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(NoiseTablesTest, TheFbmRecordIsADestructibleBlockFreedWithItsLastReference)
{
  Noise noise;
  // Taken after the noise object exists, so only the record's own block is counted.
  const Int before = host::GetLiveBlockCount();
  auto* fbm = reinterpret_cast<DestructibleHead*>(NoiseInterface::InitFbm(noise.object, 2.0f, 1.0f));
  ASSERT_NE(fbm, nullptr);
  ASSERT_NE(fbm->_destruct, nullptr);
  AddReference(fbm);
  ReleaseDestructible(fbm);
  EXPECT_EQ(host::GetLiveBlockCount(), before + 1);
  ReleaseDestructible(fbm);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(NoiseTablesTest, InjectedFaultsFailTheNthCallOfEachOperation)
{
  Noise noise;
  FbmRecord* fbm = NoiseInterface::InitFbm(noise.object, 2.1f, 0.5f);
  BaseArray<Float32> fbmTable;
  BaseArray<Vector4f32> gradients;
  // The numbers count calls separately for `GetFbmTable`, `Init` and `GetGradientTable`: the
  // second, third and first call fail. Each fault strikes once, as the successful calls after the
  // `GetFbmTable` and `GetGradientTable` faults show.
  host::SetNoiseFaults({2, 3, 1});
  EXPECT_TRUE(NoiseInterface::GetFbmTable(noise.object, fbm, fbmTable).IsOk());
  const Result<void> fbmFault = NoiseInterface::GetFbmTable(noise.object, fbm, fbmTable);
  EXPECT_EQ(MessageOf(fbmFault), "injected fault in NoiseInterface::GetFbmTable");
  EXPECT_TRUE(NoiseInterface::GetFbmTable(noise.object, fbm, fbmTable).IsOk());
  EXPECT_TRUE(NoiseInterface::Init(noise.object, 1, 2).IsOk());
  EXPECT_TRUE(NoiseInterface::Init(noise.object, 1, 3).IsOk());
  const Result<void> initFault = NoiseInterface::Init(noise.object, 1, 4);
  EXPECT_EQ(ClassOf(initFault), "net.yarbo.error.illegalargument");
  EXPECT_EQ(MessageOf(initFault), "injected fault in NoiseInterface::Init");
  // The failed call asked for power 4, so 3 is what the second `Init` left.
  EXPECT_EQ(NoiseInterface::GetPermutationTablePower(noise.object), 3);
  EXPECT_EQ(MessageOf(NoiseInterface::GetGradientTable(noise.object, true, gradients)),
            "injected fault in NoiseInterface::GetGradientTable");
  EXPECT_TRUE(NoiseInterface::GetGradientTable(noise.object, true, gradients).IsOk());
  host::ClearNoiseFaults();
  EXPECT_TRUE(NoiseInterface::GetFbmTable(noise.object, fbm, fbmTable).IsOk());
  ReleaseDestructible(reinterpret_cast<DestructibleHead*>(fbm));
  SystemInterface::SetCurrentError(Error());
}

// Every allocation of the operations fails once: out of memory, the caller's data unchanged,
// nothing leaked.
TEST(NoiseTablesTest, OutOfMemoryKeepsTablesAndArraysAsTheyWere)
{
  Noise noise;
  ASSERT_TRUE(NoiseInterface::Init(noise.object, 3, 2).IsOk());
  const auto before = Permutation(noise.object);
  Result<void> r;
  testing::SweepAllocations([&] { r = NoiseInterface::Init(noise.object, 4, 12); },
                            [&](bool faulted) {
                              // Without a fault `Init` succeeds and the tables now have power 12,
                              // so `before` no longer applies. The gradient sweep below relies on
                              // this for its 1 << 12 = 4096 entries.
                              if (!faulted)
                                return;
                              EXPECT_EQ(ClassOf(r), "net.yarbo.error.outofmemory");
                              EXPECT_EQ(Permutation(noise.object), before);
                              // `r` outlives the run, so its error is dropped here and not carried
                              // into the next one.
                              r = Result<void>();
                            });

  BaseArray<Vector4f32> gradients;
  testing::SweepAllocations([&] { r = NoiseInterface::GetGradientTable(noise.object, false, gradients); },
                            [&](bool faulted) {
                              EXPECT_EQ(r.IsOk(), !faulted);
                              EXPECT_EQ(gradients.GetCount(), faulted ? 0 : 4096);
                              if (faulted)
                              {
                                EXPECT_EQ(ClassOf(r), "net.yarbo.error.outofmemory");
                              }
                              // Emptied after each run, so that a count of 0 after a fault tells
                              // of that run alone.
                              gradients.Reset();
                              r = Result<void>();
                            });

  FbmRecord* fbm = nullptr;
  testing::SweepAllocations(
    [&] {
      fbm = NoiseInterface::InitFbm(noise.object, 2.1f, 0.5f);
      BaseArray<Float32> table;
      // `InitFbm` reports failure by a null pointer, not a `Result`; turning it into an error lets
      // one check cover a fault in either call.
      r = fbm ? NoiseInterface::GetFbmTable(noise.object, fbm, table) : MakeError(HostError::OutOfMemory, YARBO_HERE);
      // Also reached with a null `fbm` when `InitFbm` failed, so the release has to accept null.
      ReleaseDestructible(reinterpret_cast<DestructibleHead*>(fbm));
    },
    [&](bool faulted) {
      EXPECT_EQ(r.IsOk(), !faulted);
      if (faulted)
      {
        EXPECT_EQ(ClassOf(r), "net.yarbo.error.outofmemory");
      }
      r = Result<void>();
    });
}

} // namespace
} // namespace yarbo
