/*
 * Holds the constant table of noise functions and answers lookups in it. A row ties an identifier
 * to its GLSL name, variants, parameters, writer and the functions its text calls. Two index
 * arrays are derived from the table at compile time, so they follow when a row changes. A caller
 * finds a row by identifier, then works out each dependency's flags from its own, or takes the
 * function index to recognise a function it has already written. The lookups read only constexpr
 * data and change no state of their own.
 */
#include "kd_noise_catalogue.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <numeric>
#include <string_view>

#include "kd_noise_emitters.h"

namespace yarbo {
namespace {

// In a row's kept-flags column these decide which suffixed forms exist: 0 leaves only the plain
// name, while A | R gives four, such as BoxNoise, BoxNoiseA, BoxNoiseR and BoxNoiseAR.
constexpr UInt32 A = KALEIDON_NOISE_FLAGS_ABSOLUTE;
constexpr UInt32 R = KALEIDON_NOISE_FLAGS_REPEAT;

// These bits shape the forward declaration, which has to agree with the text the writer emits. For
// Fbm3d, kFbmData | kVec3 | kOctaves declares (NoiseData data, FbmData fbmData, vec3 p, float
// octaves).
constexpr UInt32 kFbmData = kFbmDataParameter;
constexpr UInt32 kVec3 = kVec3Position;
constexpr UInt32 kOctaves = kOctavesParameter;
constexpr UInt32 kOffsetAndThreshold = kOffsetAndThresholdParameters;

// ---- Writers: each emitter behind the one writer signature -----------------------------------

template <void (*Emit)(Bool, CString&, UInt32)>
void WithFlags(Bool compatibilityMode, CString& out, UInt32, UInt32 flags)
{
  Emit(compatibilityMode, out, flags);
}

// For rows that keep no variant: their text depends on neither the mode nor the flags, so all
// inputs but `out` are dropped.
template <void (*Emit)(CString&)> void FixedText(Bool, CString& out, UInt32, UInt32)
{
  Emit(out);
}

// The data mode reaches only this writer and EmitSNoise4d, which already has the writer signature
// and stands in its rows unwrapped.
void WriteSNoise3d(Bool compatibilityMode, CString& out, UInt32 noiseDataMode, UInt32)
{
  EmitSNoise3d(compatibilityMode, out, noiseDataMode);
}

void WriteRidgedMultifractal3d(Bool compatibilityMode, CString& out, UInt32, UInt32)
{
  EmitRidgedMultifractal3d(compatibilityMode, out);
}

// ---- Dependencies ----------------------------------------------------------------------------

using enum NoiseDependencyFlags;

// Each of these must equal the identifier of a row below. The closure inserts an unknown
// identifier without an error, but the code assembly writes nothing for it, so the GLSL would call
// a function that is not defined.
constexpr Id kSNoise3d = MakeId("net.yarbo.kaleidon.noise.snoise3d");
constexpr Id kSNoise4d = MakeId("net.yarbo.kaleidon.noise.snoise4d");
constexpr Id kTurbulence4d = MakeId("net.yarbo.kaleidon.noise.turbulence4d");
constexpr Id kFbm4d = MakeId("net.yarbo.kaleidon.noise.fbm4d");
constexpr Id kRidgedMultifractal3d = MakeId("net.yarbo.kaleidon.noise.ridgedmultifractal3d");

constexpr NoiseDependency kOnSNoise3d = {kSNoise3d, ClearAbsolute};
constexpr NoiseDependency kOnSNoise4d = {kSNoise4d, ClearAbsolute};
constexpr NoiseDependency kOnTurbulence = {kTurbulence4d, ClearAbsolute};
// Only the ABSOLUTE bit is forced and REPEAT is inherited: LukaNoise requested with R asks for
// Turbulence4d with A | R.
constexpr NoiseDependency kOnAbsoluteTurbulence = {kTurbulence4d, SetAbsolute};
// Paired with kOnTurbulence in rows whose absolute variant needs both forms. NutousNoise with A |
// R requests Turbulence4d first with A | R and then with R; with R alone the first request is
// skipped and only the second remains.
constexpr NoiseDependency kOnTurbulenceWhenAbsolute = {kTurbulence4d, OnlyWhenAbsolute};
// The target row keeps neither variant, so both bits go. OberNoise then requests the same key
// whether its own flags hold A, R or both, and the set gains one entry instead of several.
constexpr NoiseDependency kOnRidgedMultifractal3d = {kRidgedMultifractal3d, ClearAbsoluteAndRepeat};

// ---- The rows --------------------------------------------------------------------------------

constexpr NoiseCatalogueRow Noise(const char* id, const char* glslName, UInt32 keptFlags, UInt32 parameters,
                                  NoiseDefinitionWriter write, std::initializer_list<NoiseDependency> dependencies = {})
{
  NoiseCatalogueRow row = {MakeId(id), glslName, keptFlags, parameters, write, {}, dependencies.size()};
  // A row has space for three dependencies, and StuplNoise uses all of them. A fourth would write
  // past the array, which constant evaluation of the catalogue rejects, so the build stops until
  // the array grows.
  std::copy(dependencies.begin(), dependencies.end(), row._dependencies);
  return row;
}

// clang-format off
constexpr NoiseCatalogueRow kCatalogue[] = {
  Noise("net.yarbo.kaleidon.noise.snoise3d", "SNoise3d", 0, kVec3, &WriteSNoise3d),
  Noise("net.yarbo.kaleidon.noise.snoise4d", "SNoise4d", R, 0, &EmitSNoise4d),
  Noise("net.yarbo.kaleidon.noise.snoise", "SNoise4d", R, 0, &EmitSNoise4d),
  Noise("net.yarbo.kaleidon.noise.turbulence3d", "Turbulence3d", A, kVec3 | kOctaves,
        &WithFlags<EmitTurbulence3d>, {kOnSNoise3d}),
  Noise("net.yarbo.kaleidon.noise.turbulence4d", "Turbulence4d", A | R, kOctaves,
        &WithFlags<EmitTurbulence4d>, {kOnSNoise4d}),
  Noise("net.yarbo.kaleidon.noise.fbm3d", "Fbm3d", 0, kFbmData | kVec3 | kOctaves,
        &FixedText<EmitFbm3d>, {kOnSNoise3d}),
  Noise("net.yarbo.kaleidon.noise.fbm4d", "Fbm4d", R, kFbmData | kOctaves,
        &WithFlags<EmitFbm4d>, {kOnSNoise4d}),
  Noise("net.yarbo.kaleidon.noise.ridgedmultifractal3d", "RidgedMultifractal3d", 0,
        kFbmData | kVec3 | kOctaves | kOffsetAndThreshold, &WriteRidgedMultifractal3d, {kOnSNoise3d}),
  Noise("net.yarbo.kaleidon.noise.ridgedmultifractal4d", "RidgedMultifractal4d", R,
        kFbmData | kOctaves | kOffsetAndThreshold, &WithFlags<EmitRidgedMultifractal4d>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.gaseous", "GaseousNoise", 0, kOctaves, &FixedText<EmitGaseousNoise>),
  Noise("net.yarbo.render.rendernoiseclass.electric", "ElectricNoise", 0, kOctaves, &FixedText<EmitElectricNoise>),
  Noise("net.yarbo.render.rendernoiseclass.box", "BoxNoise", A | R, 0,
        &WithFlags<EmitBoxNoise>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.blisteredturbulence", "BlisteredTurbulenceNoise", A | R, kOctaves,
        &WithFlags<EmitBlisteredTurbulenceNoise>, {kOnTurbulenceWhenAbsolute, kOnTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.buya", "BuyaNoise", A | R, kOctaves,
        &WithFlags<EmitBuyaNoise>, {{kFbm4d, ClearAbsolute}}),
  Noise("net.yarbo.render.rendernoiseclass.cranal", "CranalNoise", A | R, kOctaves,
        &WithFlags<EmitCranalNoise>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.dents", "DentsNoise", A | R, kOctaves,
        &WithFlags<EmitDentsNoise>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.cell", "CellNoise", R, 0, &WithFlags<EmitCellNoise>),
  Noise("net.yarbo.render.rendernoiseclass.displacedturbulence", "DisplacedTurbulence", A | R, kOctaves,
        &WithFlags<EmitDisplacedTurbulence>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.fbm", "Fbm", A | R, kFbmData | kOctaves,
        &WithFlags<EmitFbm>, {kOnSNoise4d}),
  Noise("net.yarbo.kaleidon.noise.fire", "Fire", R, kOctaves,
        &WithFlags<EmitFire>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.hama", "HamaNoise", A | R, kOctaves,
        &WithFlags<EmitHamaNoise>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.luka", "LukaNoise", A | R, kOctaves,
        &WithFlags<EmitLukaNoise>, {kOnAbsoluteTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.mod", "ModNoise", R, 0,
        &WithFlags<EmitModNoise>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.naki", "NakiNoise", A | R, kOctaves,
        &WithFlags<EmitNakiNoise>, {kOnAbsoluteTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.nutous", "NutousNoise", A | R, kOctaves,
        &WithFlags<EmitNutousNoise>, {kOnTurbulenceWhenAbsolute, kOnTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.ober", "OberNoise", A | R, kOctaves,
        &WithFlags<EmitOberNoise>, {kOnAbsoluteTurbulence, kOnRidgedMultifractal3d}),
  Noise("net.yarbo.render.rendernoiseclass.pezo", "PezoNoise", A | R, kOctaves,
        &WithFlags<EmitPezoNoise>, {kOnAbsoluteTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.poxo", "PoxoNoise", A | R, kOctaves,
        &WithFlags<EmitPoxoNoise>, {kOnAbsoluteTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.sema", "SemaNoise", A | R, kOctaves,
        &WithFlags<EmitSemaNoise>, {{kTurbulence4d, Unchanged}}),
  Noise("net.yarbo.render.rendernoiseclass.stupl", "StuplNoise", A | R, kOctaves,
        &WithFlags<EmitStuplNoise>, {kOnSNoise4d, kOnTurbulence, kOnAbsoluteTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.vl", "VlNoise", A | R, 0,
        &WithFlags<EmitVlNoise>, {kOnSNoise4d}),
  Noise("net.yarbo.render.rendernoiseclass.wavyturbulence", "WavyTurbulenceNoise", A | R, kOctaves,
        &WithFlags<EmitWavyTurbulenceNoise>, {kOnAbsoluteTurbulence}),
  Noise("net.yarbo.render.rendernoiseclass.zada", "ZadaNoise", A | R, kOctaves,
        &WithFlags<EmitZadaNoise>, {kOnSNoise4d, kOnRidgedMultifractal3d}),
};
// clang-format on
static_assert(std::size(kCatalogue) == kNoiseIdentifierCount);

// The row positions by packed word, for a binary search. The words are distinct, so at most
// one row can equal an identifier and the search finds the row that matching in order finds.
constexpr auto kRowsByWord = [] {
  std::array<std::size_t, kNoiseIdentifierCount> rows{};
  std::iota(rows.begin(), rows.end(), std::size_t(0));
  // Positions are sorted rather than the rows themselves, because the order of the catalogue is
  // the match order and the function indices refer to it.
  std::sort(rows.begin(), rows.end(), [](std::size_t a, std::size_t b) {
    return kCatalogue[a]._id.GetComparableWord() < kCatalogue[b]._id.GetComparableWord();
  });
  return rows;
}();
// Comparing neighbours is enough because equal words end up side by side after the sort. A second
// row with an identifier already in the table therefore fails the build.
static_assert(std::adjacent_find(kRowsByWord.begin(), kRowsByWord.end(), [](std::size_t a, std::size_t b) {
                return kCatalogue[a]._id.GetComparableWord() == kCatalogue[b]._id.GetComparableWord();
              }) == kRowsByWord.end());

// By row position, the position of the first row with the same GLSL name.
constexpr auto kFunctionIndex = [] {
  std::array<std::size_t, kNoiseIdentifierCount> first{};
  // Each entry starts at 0 and advances until the names match, at the latest on the row itself, so
  // the inner loop cannot run off the table. Row 2 ("...noise.snoise") stops at 1, since row 1 is
  // also named SNoise4d. The string_view compares characters, not pointers.
  for (std::size_t row = 0; row < first.size(); ++row)
    while (std::string_view(kCatalogue[first[row]]._glslName) != kCatalogue[row]._glslName)
      ++first[row];
  return first;
}();

} // namespace

std::span<const NoiseCatalogueRow> GetNoiseCatalogue()
{
  return kCatalogue;
}

const NoiseCatalogueRow* FindNoiseCatalogueRow(const Id& id)
{
  const UInt word = id.GetComparableWord();
  const auto at = std::lower_bound(kRowsByWord.begin(), kRowsByWord.end(), word,
                                   [](std::size_t row, UInt w) { return kCatalogue[row]._id.GetComparableWord() < w; });
  // The lower bound is the first row whose word is not less than `word`, which for an unknown
  // identifier is some other row or the end. The end must be tested first, since `*at` is not
  // valid there.
  if (at == kRowsByWord.end() || !(kCatalogue[*at]._id == id))
    return nullptr;
  return &kCatalogue[*at];
}

std::size_t GetNoiseFunctionIndex(const NoiseCatalogueRow& row)
{
  // The index is the distance from the start of the table, so `row` has to be an element of
  // kCatalogue, as FindNoiseCatalogueRow returns it; a copy of a row would give a meaningless
  // position.
  return kFunctionIndex[static_cast<std::size_t>(&row - kCatalogue)];
}

Bool GetDependencyFlags(const NoiseDependency& dependency, UInt32 flags, UInt32& dependencyFlags)
{
  // Assigned before the case is chosen, so the output holds the caller's flags even when the
  // result is false. Bits other than A and R pass through unchanged in every case.
  dependencyFlags = flags;
  switch (dependency._flags)
  {
  case Unchanged:
    return true;
  case ClearAbsolute:
    dependencyFlags &= ~A;
    return true;
  case SetAbsolute:
    dependencyFlags |= A;
    return true;
  case OnlyWhenAbsolute:
    return (flags & A) != 0;
  case ClearAbsoluteAndRepeat:
    dependencyFlags &= ~(A | R);
    return true;
  }
  // Reached only by a value that is none of the enumerators; such a dependency is not requested.
  return false;
}

} // namespace yarbo
