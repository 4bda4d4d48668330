// Kaleidon family types: the identifier constants of shading languages and of the family's
// noise functions, and the declarations of the framework's handle types (the types themselves
// are in yarbo/kaleidon_handles.h).
//
// The identifier constants are statics of this header: every source file that includes it
// holds its own copies, constant-initialised (text pointer and precomputed packed word); the
// file's source-file record registers the release of each copy right after the record is
// declared (the file includes this header before YARBO_SOURCE_FILE_RECORD); the release
// clears the copy at unload.
//
//   if (id == KALEIDON_NOISE_SNOISE4D) ...
#pragma once

#include "yarbo/at_exit.h"
#include "yarbo/id.h"
#include "yarbo/kaleidon_handles.h"
#include "yarbo/records.h"

namespace yarbo {

[[maybe_unused]] static constinit Id KALEIDON_SHADINGLANGUAGE_GLSL = MakeId("GLSL");
[[maybe_unused]] static constinit Id KALEIDON_SHADINGLANGUAGE_GLSLES = MakeId("GLSLES");
[[maybe_unused]] static constinit Id KALEIDON_SHADINGLANGUAGE_METAL = MakeId("METAL");
[[maybe_unused]] static constinit Id KALEIDON_SHADINGLANGUAGE_HLSL = MakeId("HLSL");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_TURBULENCE3D = MakeId("net.yarbo.kaleidon.noise.turbulence3d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_TURBULENCE4D = MakeId("net.yarbo.kaleidon.noise.turbulence4d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_FBM3D = MakeId("net.yarbo.kaleidon.noise.fbm3d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_FBM4D = MakeId("net.yarbo.kaleidon.noise.fbm4d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_SNOISE3D = MakeId("net.yarbo.kaleidon.noise.snoise3d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_SNOISE4D = MakeId("net.yarbo.kaleidon.noise.snoise4d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_SNOISE = MakeId("net.yarbo.kaleidon.noise.snoise");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_RIDGEDMULTIFRACTAL3D =
  MakeId("net.yarbo.kaleidon.noise.ridgedmultifractal3d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_RIDGEDMULTIFRACTAL4D =
  MakeId("net.yarbo.kaleidon.noise.ridgedmultifractal4d");
[[maybe_unused]] static constinit Id KALEIDON_NOISE_FIRE = MakeId("net.yarbo.kaleidon.noise.fire");

// The releases of this file's copies, registered by its source-file record.
namespace {
template <> struct FamilyHeaderStatics<FAMILY_STATICS_SHADING_AND_NOISE_IDS>
{
  static void Start(SourceFileRecord& file)
  {
    RegisterIdentifierConstantReleases(file, {
                                               &KALEIDON_SHADINGLANGUAGE_GLSL,
                                               &KALEIDON_SHADINGLANGUAGE_GLSLES,
                                               &KALEIDON_SHADINGLANGUAGE_METAL,
                                               &KALEIDON_SHADINGLANGUAGE_HLSL,
                                               &KALEIDON_NOISE_TURBULENCE3D,
                                               &KALEIDON_NOISE_TURBULENCE4D,
                                               &KALEIDON_NOISE_FBM3D,
                                               &KALEIDON_NOISE_FBM4D,
                                               &KALEIDON_NOISE_SNOISE3D,
                                               &KALEIDON_NOISE_SNOISE4D,
                                               &KALEIDON_NOISE_SNOISE,
                                               &KALEIDON_NOISE_RIDGEDMULTIFRACTAL3D,
                                               &KALEIDON_NOISE_RIDGEDMULTIFRACTAL4D,
                                               &KALEIDON_NOISE_FIRE,
                                             });
  }
};
} // namespace

// The value declarations of the handle types (kind 4), made by the framework's `register` file.
extern DeclarationRecord g_FramebufferTextureHandleDeclaration;
extern DeclarationRecord g_KaleidonFinishedNotificationDataDeclaration;

// The module's uses of those two declarations, each recorded once per module.
inline HeaderUseRecord g_kaleidonTypesDeclarationUses[2];
inline constexpr HeaderPath kKaleidonTypesHeaderPath = HeaderPathOf(__FILE__);

// Records `file`'s uses of the two declarations, in the order above, unless a source file of
// this module has recorded them before. The header is named by its full path.
inline void DeclareKaleidonTypesDeclarationUses(SourceFileRecord& file)
{
  DeclareHeaderUseOnce(g_kaleidonTypesDeclarationUses[0], g_FramebufferTextureHandleDeclaration, file,
                       kKaleidonTypesHeaderPath._text);
  DeclareHeaderUseOnce(g_kaleidonTypesDeclarationUses[1], g_KaleidonFinishedNotificationDataDeclaration, file,
                       kKaleidonTypesHeaderPath._text);
}

} // namespace yarbo
