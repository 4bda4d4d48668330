/*
 * Holds a table of the noise functions that each noise's GLSL text calls, and works out the flags
 * each one is requested with. The rows are sorted at compile time by the packed word of their
 * identifier, so a lookup is a binary search over constant data. A caller gets the dependencies of
 * an identifier first, then passes each one with its own flags to the flag function, which may
 * drop it. A row holds direct calls only: buya names fbm4d, and snoise4d follows from fbm4d's own
 * row.
 */
#include "kd_noise_dependencies.h"

#include <algorithm>
#include <array>

namespace yarbo {
namespace {

constexpr UInt32 A = KALEIDON_NOISE_FLAGS_ABSOLUTE;
constexpr UInt32 R = KALEIDON_NOISE_FLAGS_REPEAT;

struct DependencyRow
{
  Id _id;
  NoiseDependency _dependencies[3];
  // Entries past this count are value-initialized and their flags read as Unchanged, so only the
  // count tells them from real dependencies.
  size_t _count;
};

constexpr Id kSNoise3d = MakeId("net.yarbo.kaleidon.noise.snoise3d");
constexpr Id kSNoise4d = MakeId("net.yarbo.kaleidon.noise.snoise4d");
constexpr Id kTurbulence4d = MakeId("net.yarbo.kaleidon.noise.turbulence4d");
constexpr Id kFbm4d = MakeId("net.yarbo.kaleidon.noise.fbm4d");
constexpr Id kRidgedMultifractal3d = MakeId("net.yarbo.kaleidon.noise.ridgedmultifractal3d");

// The lattice noises have no absolute variant, since the calling text takes abs itself. ABSOLUTE
// is therefore dropped, while REPEAT passes through.
constexpr NoiseDependency kOnSNoise3d = {kSNoise3d, NoiseDependencyFlags::ClearAbsolute};
constexpr NoiseDependency kOnSNoise4d = {kSNoise4d, NoiseDependencyFlags::ClearAbsolute};
constexpr NoiseDependency kOnAbsoluteTurbulence = {kTurbulence4d, NoiseDependencyFlags::SetAbsolute};

constexpr DependencyRow OnSNoise3d(const char* id)
{
  return {MakeId(id), {kOnSNoise3d}, 1};
}
constexpr DependencyRow OnSNoise4d(const char* id)
{
  return {MakeId(id), {kOnSNoise4d}, 1};
}
constexpr DependencyRow OnAbsoluteTurbulence(const char* id)
{
  return {MakeId(id), {kOnAbsoluteTurbulence}, 1};
}

// Identifiers without a row (snoise3d, snoise4d, snoise, gaseous, electric, cell and every
// unknown one) pull in nothing.
constexpr DependencyRow kDependencyRows[] = {
  OnSNoise3d("net.yarbo.kaleidon.noise.turbulence3d"),
  OnSNoise3d("net.yarbo.kaleidon.noise.fbm3d"),
  OnSNoise3d("net.yarbo.kaleidon.noise.ridgedmultifractal3d"),
  OnSNoise4d("net.yarbo.kaleidon.noise.turbulence4d"),
  OnSNoise4d("net.yarbo.kaleidon.noise.fbm4d"),
  OnSNoise4d("net.yarbo.kaleidon.noise.ridgedmultifractal4d"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.fbm"),
  OnSNoise4d("net.yarbo.kaleidon.noise.fire"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.box"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.cranal"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.dents"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.displacedturbulence"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.hama"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.mod"),
  OnSNoise4d("net.yarbo.render.rendernoiseclass.vl"),
  {MakeId("net.yarbo.render.rendernoiseclass.buya"), {{kFbm4d, NoiseDependencyFlags::ClearAbsolute}}, 1},
  {MakeId("net.yarbo.render.rendernoiseclass.blisteredturbulence"),
   {{kTurbulence4d, NoiseDependencyFlags::OnlyWhenAbsolute}, {kTurbulence4d, NoiseDependencyFlags::ClearAbsolute}},
   2},
  {MakeId("net.yarbo.render.rendernoiseclass.nutous"),
   {{kTurbulence4d, NoiseDependencyFlags::OnlyWhenAbsolute}, {kTurbulence4d, NoiseDependencyFlags::ClearAbsolute}},
   2},
  OnAbsoluteTurbulence("net.yarbo.render.rendernoiseclass.luka"),
  OnAbsoluteTurbulence("net.yarbo.render.rendernoiseclass.naki"),
  OnAbsoluteTurbulence("net.yarbo.render.rendernoiseclass.pezo"),
  OnAbsoluteTurbulence("net.yarbo.render.rendernoiseclass.poxo"),
  OnAbsoluteTurbulence("net.yarbo.render.rendernoiseclass.wavyturbulence"),
  {MakeId("net.yarbo.render.rendernoiseclass.ober"),
   {kOnAbsoluteTurbulence, {kRidgedMultifractal3d, NoiseDependencyFlags::ClearAbsoluteAndRepeat}},
   2},
  {MakeId("net.yarbo.render.rendernoiseclass.sema"), {{kTurbulence4d, NoiseDependencyFlags::Unchanged}}, 1},
  {MakeId("net.yarbo.render.rendernoiseclass.stupl"),
   {kOnSNoise4d, {kTurbulence4d, NoiseDependencyFlags::ClearAbsolute}, kOnAbsoluteTurbulence},
   3},
  {MakeId("net.yarbo.render.rendernoiseclass.zada"),
   {kOnSNoise4d, {kRidgedMultifractal3d, NoiseDependencyFlags::ClearAbsoluteAndRepeat}},
   2},
};

// The rows by packed word, for a binary search; the words are distinct, so one comparison of
// the characters confirms a match.
constexpr auto kRowsByWord = [] {
  std::array<DependencyRow, std::size(kDependencyRows)> rows = std::to_array(kDependencyRows);
  std::sort(rows.begin(), rows.end(), [](const DependencyRow& a, const DependencyRow& b) {
    return a._id.GetComparableWord() < b._id.GetComparableWord();
  });
  return rows;
}();
// Works only on the sorted rows, where equal words are neighbours. With two equal words the search
// would stop at the first and never reach the second row, so a clash, or a row entered twice,
// stops the build.
static_assert(std::adjacent_find(kRowsByWord.begin(), kRowsByWord.end(),
                                 [](const DependencyRow& a, const DependencyRow& b) {
                                   return a._id.GetComparableWord() == b._id.GetComparableWord();
                                 }) == kRowsByWord.end());

} // namespace

std::span<const NoiseDependency> GetNoiseDependencies(const Id& id)
{
  const UInt word = id.GetComparableWord();
  // Finds the first word not below the wanted one. For an identifier without a row that is a
  // larger word or the end, hence both tests below.
  const auto row = std::lower_bound(kRowsByWord.begin(), kRowsByWord.end(), word,
                                    [](const DependencyRow& r, UInt w) { return r._id.GetComparableWord() < w; });
  if (row == kRowsByWord.end() || !(row->_id == id))
    return {};
  // The span points into the constant table, so it stays valid for the whole run and the caller
  // frees nothing.
  return {row->_dependencies, row->_count};
}

Bool GetDependencyFlags(const NoiseDependency& dependency, UInt32 flags, UInt32& dependencyFlags)
{
  // Written before the choice, so the output holds the caller's flags even when the result is
  // false.
  dependencyFlags = flags;
  switch (dependency._flags)
  {
  case NoiseDependencyFlags::Unchanged:
    return true;
  case NoiseDependencyFlags::ClearAbsolute:
    dependencyFlags &= ~A;
    return true;
  case NoiseDependencyFlags::SetAbsolute:
    dependencyFlags |= A;
    return true;
  // Rows such as nutous pair this with ClearAbsolute: with ABSOLUTE set they request both
  // Turbulence4dA and Turbulence4d, without it only Turbulence4d.
  case NoiseDependencyFlags::OnlyWhenAbsolute:
    return (flags & A) != 0;
  // RidgedMultifractal3d has a single form without a repeat argument, so a repeating zada or ober
  // still requests the plain one.
  case NoiseDependencyFlags::ClearAbsoluteAndRepeat:
    dependencyFlags &= ~(A | R);
    return true;
  }
  // Reached only by a value outside the enumeration, which requests nothing.
  return false;
}

} // namespace yarbo
