#include "kd_noise_code.h"

#include "kd_noise_catalogue.h"
#include "kd_noise_glsl_piece.h"

namespace yarbo {
namespace {

constexpr UInt32 kVariantBits = KALEIDON_NOISE_FLAGS_ABSOLUTE | KALEIDON_NOISE_FLAGS_REPEAT;
constexpr std::size_t kVariantCount = 4;

void AppendDeclaration(CString& out, const NoiseCatalogueRow& row, UInt32 variant)
{
  const Bool repeat = (variant & KALEIDON_NOISE_FLAGS_REPEAT) != 0;
  AppendGlslPiece(out, "float ");
  AppendGlslPiece(out, row._glslName);
  AppendGlslPiece(out, (variant & KALEIDON_NOISE_FLAGS_ABSOLUTE) ? "A" : "");
  AppendGlslPiece(out, repeat ? "R" : "");
  AppendGlslPiece(out, "(NoiseData data");
  AppendGlslPiece(out, (row._parameters & kFbmDataParameter) ? ", FbmData fbmData" : "");
  AppendGlslPiece(out, (row._parameters & kVec3Position) ? ", vec3 p" : ", vec4 p");
  AppendGlslPiece(out, (row._parameters & kOctavesParameter) ? ", float octaves" : "");
  AppendGlslPiece(out, (row._parameters & kOffsetAndThresholdParameters) ? ", float offset, float threshold" : "");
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
  const NoiseCatalogueRow* FirstTime(const Id& noiseId, UInt32 flags, UInt32& variant)
  {
    const NoiseCatalogueRow* row = FindNoiseCatalogueRow(noiseId);
    if (row == nullptr)
      return nullptr;
    variant = flags & row->_keptFlags & kVariantBits;
    const std::size_t bit = GetNoiseFunctionIndex(*row) * kVariantCount + variant;
    UInt& word = _written[bit / 64];
    const UInt mask = UInt(1) << (bit % 64);
    if (word & mask)
      return nullptr;
    word |= mask;
    return row;
  }

private:
  UInt _written[(kNoiseIdentifierCount * kVariantCount + 63) / 64] = {}; // bit kVariantCount * function + variant
};

} // namespace

void ProgramFactoryAddNoiseCode(Bool compatibilityMode, const NoiseFunctionSet& set, UInt32 noiseDataMode, CString& out)
{
  WrittenFunctions declared;
  for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
  {
    UInt32 variant = 0;
    if (const NoiseCatalogueRow* row = declared.FirstTime(node->_key._noiseId, node->_key._noiseFlags, variant))
      AppendDeclaration(out, *row, variant);
  }
  // Each emitter gets the variant, not the raw flags, so its header names what was declared.
  WrittenFunctions defined;
  for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
  {
    UInt32 variant = 0;
    if (const NoiseCatalogueRow* row = defined.FirstTime(node->_key._noiseId, node->_key._noiseFlags, variant))
      row->_write(compatibilityMode, out, noiseDataMode, variant);
  }
}

} // namespace yarbo
