/*
 * Builds one GLSL call from the identifier's catalogue row, which supplies both the function name
 * and the variants that exist. The flags are corrected through the reference before any suffix is
 * chosen, so the caller's flags and the emitted name agree afterwards.
 */
#include "kd_noise_call.h"

#include <cstring>

#include "kd_noise_catalogue.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// The unknown-identifier error is located where the noise component reports it.
constexpr SourceLocation kUnknownNoiseIdLocation = {
  "modules/kaleidon_general.module/source/kd_programfactory_noise_impl.cpp", 2468, 0};

constexpr UInt32 kVariantFlags = KALEIDON_NOISE_FLAGS_ABSOLUTE | KALEIDON_NOISE_FLAGS_REPEAT;

} // namespace

Result<CString> ProgramFactoryAddNoiseCall(const Id& noiseId, UInt32& flags, const CString& target,
                                           const CString& arguments)
{
  const NoiseCatalogueRow* row = FindNoiseCatalogueRow(noiseId);
  if (!row)
    return MakeError(HostError::IllegalArgument, kUnknownNoiseIdLocation,
                     Format("noise Id @ is unknown", {FormatArg(noiseId)}));
  // For "...noise.snoise4d" only REPEAT is kept, so `cleared` is ABSOLUTE: flags of ABSOLUTE |
  // REPEAT come back as REPEAT, and the statement calls SNoise4dR, a name the code assembly also
  // declares.
  const UInt32 cleared = kVariantFlags & ~row->_keptFlags;
  flags &= ~cleared;

  // Shares the target until the first append copies it.
  CString statement = target;
  AppendPiece(statement, " = ");
  AppendText(statement,
             CStringInterface::GetAndCacheConstString(row->_glslName, static_cast<Int>(std::strlen(row->_glslName))));
  if (flags & KALEIDON_NOISE_FLAGS_ABSOLUTE)
    AppendPiece(statement, "A");
  if (flags & KALEIDON_NOISE_FLAGS_REPEAT)
    AppendPiece(statement, "R");
  AppendPiece(statement, "(");
  AppendText(statement, arguments);
  AppendPiece(statement, "); \n");
  return statement;
}

} // namespace yarbo
