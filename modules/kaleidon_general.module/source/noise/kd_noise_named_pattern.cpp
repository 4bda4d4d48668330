/*
 * Assembles one GLSL function from the pieces that two flag bits select.
 */
#include "kd_noise_named_pattern.h"

#include "kd_noise_glsl_piece.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {

void AppendNamedNoise(CString& out, const NamedNoise& noise, UInt32 flags)
{
  const Bool absolute = (flags & KALEIDON_NOISE_FLAGS_ABSOLUTE) != 0;
  const Bool repeat = (flags & KALEIDON_NOISE_FLAGS_REPEAT) != 0;

  // ABSOLUTE is 1 and REPEAT is 2, so the masked flags index the header order plain, A, R, AR
  // directly.
  AppendGlslPiece(out, noise.headers[flags & (KALEIDON_NOISE_FLAGS_ABSOLUTE | KALEIDON_NOISE_FLAGS_REPEAT)]);
  AppendGlslPiece(out, noise.bodies[repeat]);
  AppendGlslPiece(out, absolute ? noise.fold : "");
  AppendGlslPiece(out, noise.ending);
}

} // namespace yarbo
