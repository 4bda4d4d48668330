// Kaleidon family types: the identifier constants of illumination models and stereo modes
// (statics of this header, like those of the headers it includes), and a constant of six
// words that comes with them and that the module never reads, kept in the binary and set
// when the file's record starts its family-header statics.
#pragma once

#include <cstdint>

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

[[gnu::used]] static std::int64_t s_unsetSixWords[6];

// The releases of this file's copies, registered by its source-file record, and the six words.
namespace {
template <> struct FamilyHeaderStatics<FAMILY_STATICS_ILLUMINATION_AND_STEREO_IDS>
{
  static void Start(SourceFileRecord& file)
  {
    RegisterIdentifierConstantReleases(file, {
                                               &KALEIDON_ILLUMINATIONMODEL_PHONG,
                                               &KALEIDON_ILLUMINATIONMODEL_AMBIENT,
                                               &KALEIDON_STEREOMODE_SIDEBYSIDE,
                                               &KALEIDON_STEREOMODE_ANAGLYPH,
                                               &KALEIDON_STEREOMODE_INTERLACED,
                                               &KALEIDON_STEREOMODE_SHUTTER,
                                             });
    for (std::int64_t& word : s_unsetSixWords)
      word = -1;
  }
};
} // namespace

} // namespace yarbo
