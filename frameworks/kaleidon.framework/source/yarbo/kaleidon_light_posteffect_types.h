// Kaleidon family types: the identifier constants of light types and post-effect types
// (statics of this header, like those of yarbo/kaleidon_types.h, which it includes).
#pragma once

#include "yarbo/kaleidon_types.h"

namespace yarbo {

// Gives each including source file its own set of identifiers for light and post-effect types, and
// a hook that registers their releases with that file's record. The constants are set at compile
// time, so they hold their values before any dynamic initializer runs. As they are `static`, the
// same constant has a different address in each source file: compare identifiers by value, never
// by address. `Start` passes the addresses of the local copies to the record, which ties their
// release to the file that owns them.
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_OMNI = MakeId("omni");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_SPOT = MakeId("spot");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_SPOTRECT = MakeId("spotrect");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_DISTANT = MakeId("distant");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_PARALLEL = MakeId("parallel");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_PARSPOT = MakeId("parspot");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_PARSPOTRECT = MakeId("parspotrect");
// yarbo/kaleidon_illumination_stereo_types.h builds another constant from the same text, so this
// value alone cannot tell a light type from an illumination model; the context must.
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_AMBIENT = MakeId("ambient");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_AREA = MakeId("area");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_IES = MakeId("ies");
[[maybe_unused]] static constinit Id KALEIDON_LIGHTTYPE_GI = MakeId("gi");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_MOSAIC = MakeId("mosaic");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_INVERT = MakeId("invert");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_FOG = MakeId("fog");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_CEL = MakeId("cel");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_DOF = MakeId("dof");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_DITHER = MakeId("dither");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_BITMAPOVERLAY = MakeId("bitmapoverlay");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_WHITEBALANCE = MakeId("whitebalance");
// The dot is part of the identifier's text, as in the profile variant below; it does not refer to
// a separate "colorconversion" constant.
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_COLORCONVERSION_SRGB = MakeId("colorconversion.srgb");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_COLORCONVERSION_PROFILE =
  MakeId("colorconversion.profile");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_VPZINTOREL = MakeId("vpzintorel");
[[maybe_unused]] static constinit Id KALEIDON_POSTEFFECTTYPE_COPYTOIMAGEREF = MakeId("copytoimageref");

// The releases of this file's copies, registered by its source-file record.
namespace {
// The specialization lies in an unnamed namespace so that each source file gets its own. Its body
// names `static` variables, which differ per file; with external linkage the program would hold
// conflicting definitions of one function.
template <> struct FamilyHeaderStatics<FAMILY_STATICS_LIGHT_AND_POSTEFFECT_IDS>
{
  static void Start(SourceFileRecord& file)
  {
    // Lists all 23 constants above, 11 light types and 12 post-effect types, in the order of their
    // definition. Nothing checks the list against the definitions: a constant added above but not
    // here compiles, yet its release is not registered.
    RegisterIdentifierConstantReleases(file, {
                                               &KALEIDON_LIGHTTYPE_OMNI,
                                               &KALEIDON_LIGHTTYPE_SPOT,
                                               &KALEIDON_LIGHTTYPE_SPOTRECT,
                                               &KALEIDON_LIGHTTYPE_DISTANT,
                                               &KALEIDON_LIGHTTYPE_PARALLEL,
                                               &KALEIDON_LIGHTTYPE_PARSPOT,
                                               &KALEIDON_LIGHTTYPE_PARSPOTRECT,
                                               &KALEIDON_LIGHTTYPE_AMBIENT,
                                               &KALEIDON_LIGHTTYPE_AREA,
                                               &KALEIDON_LIGHTTYPE_IES,
                                               &KALEIDON_LIGHTTYPE_GI,
                                               &KALEIDON_POSTEFFECTTYPE_MOSAIC,
                                               &KALEIDON_POSTEFFECTTYPE_INVERT,
                                               &KALEIDON_POSTEFFECTTYPE_FOG,
                                               &KALEIDON_POSTEFFECTTYPE_CEL,
                                               &KALEIDON_POSTEFFECTTYPE_DOF,
                                               &KALEIDON_POSTEFFECTTYPE_DITHER,
                                               &KALEIDON_POSTEFFECTTYPE_BITMAPOVERLAY,
                                               &KALEIDON_POSTEFFECTTYPE_WHITEBALANCE,
                                               &KALEIDON_POSTEFFECTTYPE_COLORCONVERSION_SRGB,
                                               &KALEIDON_POSTEFFECTTYPE_COLORCONVERSION_PROFILE,
                                               &KALEIDON_POSTEFFECTTYPE_VPZINTOREL,
                                               &KALEIDON_POSTEFFECTTYPE_COPYTOIMAGEREF,
                                             });
  }
};
} // namespace

} // namespace yarbo
