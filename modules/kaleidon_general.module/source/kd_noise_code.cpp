/*
 * Writes shader source in two walks over one set, first prototypes and then bodies, because GLSL
 * wants a function declared before it is called. In each walk a `WrittenFunctions` turns an entry
 * into a row of `kFunctions` and a variant, and lets each such pair through once. Both walks see
 * the same entries in the same order, so they select the same functions. The row serves both: its
 * name and shape make the prototype, its writer makes the body.
 */
#include "kd_noise_code.h"

#include <array>
#include <string_view>

#include "kd_noise_emitters.h"
#include "kd_noise_glsl_piece.h"
#include "kd_noise_identifiers.h"

namespace yarbo {
namespace {

// Declaration shape: which parameters follow `NoiseData data`; the position is a vec4
// unless kVec3 is set.
constexpr UInt32 kFbmData = 1;
constexpr UInt32 kVec3 = 2;
constexpr UInt32 kOctaves = 4;
constexpr UInt32 kOffsetAndThreshold = 8;

constexpr UInt32 kVariantBits = KALEIDON_NOISE_FLAGS_ABSOLUTE | KALEIDON_NOISE_FLAGS_REPEAT;

using DefinitionWriter = void (*)(Bool compatibilityMode, CString& out, UInt32 noiseDataMode, UInt32 flags);

// Adapts an emitter that has no use for the noise data mode. The emitter is a template argument,
// so each instance is a plain function that fits `DefinitionWriter`.
template <void (*Emit)(Bool, CString&, UInt32)>
void WriteWithFlags(Bool compatibilityMode, CString& out, UInt32, UInt32 flags)
{
  Emit(compatibilityMode, out, flags);
}

// The emitter never learns the variant, so an identifier with such a row must keep neither variant
// flag. Otherwise the declaration would carry a suffix that the written text cannot follow.
template <void (*Emit)(CString&)> void WriteFixedText(Bool, CString& out, UInt32, UInt32)
{
  Emit(out);
}

// One GLSL function family: its name, its declaration shape and what writes its definition.
struct Function
{
  // Compared exactly with the names in the identifier table. An identifier whose name matches no
  // row is skipped without an error.
  std::string_view glslName;
  UInt32 shape;
  DefinitionWriter write;
};

// The shape has to agree with the header that the row's emitter writes: GLSL overloads by
// parameter list, so a differing prototype would declare another function, one without a body. Row
// order affects just the bit numbers in `WrittenFunctions`; the output follows the set.
constexpr Function kFunctions[] = {
  {"SNoise3d", kVec3, [](Bool c, CString& out, UInt32 mode, UInt32) { EmitSNoise3d(c, out, mode); }},
  {"SNoise4d", 0, [](Bool c, CString& out, UInt32 mode, UInt32 flags) { EmitSNoise4d(c, out, mode, flags); }},
  {"Turbulence3d", kVec3 | kOctaves, &WriteWithFlags<EmitTurbulence3d>},
  {"Turbulence4d", kOctaves, &WriteWithFlags<EmitTurbulence4d>},
  {"Fbm3d", kFbmData | kVec3 | kOctaves, &WriteFixedText<EmitFbm3d>},
  {"Fbm4d", kFbmData | kOctaves, &WriteWithFlags<EmitFbm4d>},
  {"RidgedMultifractal3d", kFbmData | kVec3 | kOctaves | kOffsetAndThreshold,
   [](Bool c, CString& out, UInt32, UInt32) { EmitRidgedMultifractal3d(c, out); }},
  {"RidgedMultifractal4d", kFbmData | kOctaves | kOffsetAndThreshold, &WriteWithFlags<EmitRidgedMultifractal4d>},
  {"Fbm", kFbmData | kOctaves, &WriteWithFlags<EmitFbm>},
  {"GaseousNoise", kOctaves, &WriteFixedText<EmitGaseousNoise>},
  {"ElectricNoise", kOctaves, &WriteFixedText<EmitElectricNoise>},
  {"BoxNoise", 0, &WriteWithFlags<EmitBoxNoise>},
  {"CellNoise", 0, &WriteWithFlags<EmitCellNoise>},
  {"BlisteredTurbulenceNoise", kOctaves, &WriteWithFlags<EmitBlisteredTurbulenceNoise>},
  {"BuyaNoise", kOctaves, &WriteWithFlags<EmitBuyaNoise>},
  {"ModNoise", 0, &WriteWithFlags<EmitModNoise>},
  {"CranalNoise", kOctaves, &WriteWithFlags<EmitCranalNoise>},
  {"DentsNoise", kOctaves, &WriteWithFlags<EmitDentsNoise>},
  {"DisplacedTurbulence", kOctaves, &WriteWithFlags<EmitDisplacedTurbulence>},
  {"Fire", kOctaves, &WriteWithFlags<EmitFire>},
  {"HamaNoise", kOctaves, &WriteWithFlags<EmitHamaNoise>},
  {"LukaNoise", kOctaves, &WriteWithFlags<EmitLukaNoise>},
  {"NakiNoise", kOctaves, &WriteWithFlags<EmitNakiNoise>},
  {"VlNoise", 0, &WriteWithFlags<EmitVlNoise>},
  {"NutousNoise", kOctaves, &WriteWithFlags<EmitNutousNoise>},
  {"OberNoise", kOctaves, &WriteWithFlags<EmitOberNoise>},
  {"PezoNoise", kOctaves, &WriteWithFlags<EmitPezoNoise>},
  {"PoxoNoise", kOctaves, &WriteWithFlags<EmitPoxoNoise>},
  {"SemaNoise", kOctaves, &WriteWithFlags<EmitSemaNoise>},
  {"StuplNoise", kOctaves, &WriteWithFlags<EmitStuplNoise>},
  {"WavyTurbulenceNoise", kOctaves, &WriteWithFlags<EmitWavyTurbulenceNoise>},
  {"ZadaNoise", kOctaves, &WriteWithFlags<EmitZadaNoise>},
};
constexpr Int kVariantCount = 4;
// The 32 rows with 4 variants each use all 128 bits, so one more row fails here until `_written`
// gets another word.
static_assert(std::size(kFunctions) * kVariantCount <= 2 * 64, "WrittenFunctions has a bit per variant");

// One more than the rows, since two identifiers may share a function. Positions from this count on
// get no row and would write nothing.
constexpr Int kIdentifierCount = 33;

// The function row of each accepted identifier, by its position in the identifier table.
const std::array<const Function*, kIdentifierCount>& FunctionOfIdentifier()
{
  // Built on the first call and then reused, so the name comparisons run once. Positions without a
  // matching name stay null, which `FirstTime` treats like an unknown identifier.
  static const std::array<const Function*, kIdentifierCount> rows = [] {
    std::array<const Function*, kIdentifierCount> r{};
    const auto identifiers = GetNoiseIdentifiers();
    for (std::size_t i = 0; i < identifiers.size() && i < r.size(); ++i)
      for (const Function& function : kFunctions)
        if (function.glslName == identifiers[i]._glslName)
          r[i] = &function;
    return r;
  }();
  return rows;
}

// The parameter order is fixed and `repeat` comes last. DentsNoise with both variants gives "float
// DentsNoiseAR(NoiseData data, vec4 p, float octaves, int repeat);".
void AppendDeclaration(CString& out, const Function& function, UInt32 variant)
{
  const Bool repeat = (variant & KALEIDON_NOISE_FLAGS_REPEAT) != 0;
  AppendGlslPiece(out, "float ");
  AppendGlslPiece(out, function.glslName);
  AppendGlslPiece(out, (variant & KALEIDON_NOISE_FLAGS_ABSOLUTE) ? "A" : "");
  AppendGlslPiece(out, repeat ? "R" : "");
  AppendGlslPiece(out, "(NoiseData data");
  AppendGlslPiece(out, (function.shape & kFbmData) ? ", FbmData fbmData" : "");
  AppendGlslPiece(out, (function.shape & kVec3) ? ", vec3 p" : ", vec4 p");
  AppendGlslPiece(out, (function.shape & kOctaves) ? ", float octaves" : "");
  AppendGlslPiece(out, (function.shape & kOffsetAndThreshold) ? ", float offset, float threshold" : "");
  AppendGlslPiece(out, repeat ? ", int repeat" : "");
  AppendGlslPiece(out, ");\n");
}

// The functions one pass has written. An entry stands for its identifier's function in the
// variant of the flags that the definition has.
class WrittenFunctions
{
public:
  // The function `noiseId` and `flags` stand for, with its variant, when this pass has not
  // written it yet; null for a function already written or an unknown identifier.
  const Function* FirstTime(const Id& noiseId, UInt32 flags, UInt32& variant)
  {
    const NoiseIdentifierInfo* info = FindNoiseIdentifier(noiseId);
    if (info == nullptr)
      return nullptr;
    // The subtraction is valid only while the lookup returns a pointer into the same table that
    // `GetNoiseIdentifiers` exposes.
    const auto index = static_cast<std::size_t>(info - GetNoiseIdentifiers().data());
    const Function* function = index < kIdentifierCount ? FunctionOfIdentifier()[index] : nullptr;
    if (function == nullptr)
      return nullptr;
    // Masking before the bit is computed makes entries that differ only in flags the function
    // lacks fall on the same bit.
    variant = flags & info->_keptFlags & kVariantBits;
    // The variant serves as a number here and must stay below `kVariantCount`, which needs the two
    // flags to be the two lowest bits. Row 2 with variant 3 gives bit 11 in word 0; the last row,
    // 31, with variant 3 gives bit 127, the top bit of word 1.
    const auto bit = static_cast<UInt>((function - kFunctions) * kVariantCount + variant);
    UInt& word = _written[bit / 64];
    const UInt mask = UInt(1) << (bit % 64);
    if (word & mask)
      return nullptr;
    word |= mask;
    return function;
  }

private:
  UInt _written[2] = {}; // bit kVariantCount * function row + variant
};

} // namespace

void ProgramFactoryAddNoiseCode(Bool compatibilityMode, const NoiseFunctionSet& set, UInt32 noiseDataMode, CString& out)
{
  WrittenFunctions declared;
  for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
  {
    UInt32 variant = 0;
    if (const Function* function = declared.FirstTime(node->_key._noiseId, node->_key._noiseFlags, variant))
      AppendDeclaration(out, *function, variant);
  }
  // Each emitter gets the variant, not the raw flags, so its header names what was declared.
  WrittenFunctions defined;
  // This walk needs its own record: in `declared` the bits are already set, so `FirstTime` would
  // return null throughout and no body would be written.
  for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
  {
    UInt32 variant = 0;
    if (const Function* function = defined.FirstTime(node->_key._noiseId, node->_key._noiseFlags, variant))
      function->write(compatibilityMode, out, noiseDataMode, variant);
  }
}

} // namespace yarbo
