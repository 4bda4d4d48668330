// Kaleidon family types: the identifier constants of illumination models and stereo modes
// (statics of this header, like those of the headers it includes), and a constant of six
// words that comes with them and that the module never reads.
#pragma once

#include "yarbo/kaleidon_light_posteffect_types.h"

namespace yarbo {

// The illumination model "ambient" has the same text as the light type "ambient": the two are
// equal identifiers.
[[maybe_unused]] static constinit Id KALEIDON_ILLUMINATIONMODEL_PHONG = MakeId("phong");
[[maybe_unused]] static constinit Id KALEIDON_ILLUMINATIONMODEL_AMBIENT = MakeId("ambient");
[[maybe_unused]] static constinit Id KALEIDON_STEREOMODE_SIDEBYSIDE = MakeId("sidebyside");
[[maybe_unused]] static constinit Id KALEIDON_STEREOMODE_ANAGLYPH = MakeId("anaglyph");
[[maybe_unused]] static constinit Id KALEIDON_STEREOMODE_INTERLACED = MakeId("interlaced");
[[maybe_unused]] static constinit Id KALEIDON_STEREOMODE_SHUTTER = MakeId("shutter");

[[maybe_unused]] static const Bool s_illuminationAndStereoIdsReleased = RegisterIdentifierConstantReleases({
  &KALEIDON_ILLUMINATIONMODEL_PHONG,
  &KALEIDON_ILLUMINATIONMODEL_AMBIENT,
  &KALEIDON_STEREOMODE_SIDEBYSIDE,
  &KALEIDON_STEREOMODE_ANAGLYPH,
  &KALEIDON_STEREOMODE_INTERLACED,
  &KALEIDON_STEREOMODE_SHUTTER,
});

[[maybe_unused]] static const std::int64_t s_unsetSixWords[6] = {-1, -1, -1, -1, -1, -1};

} // namespace yarbo
