// Projections: `KaleidonProjectionInterface`.
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/id.h"

namespace yarbo {

// The projection interface's identity and its method names in slot order, as published.
struct KaleidonProjectionInterface
{
  // Computed at compile time from the text, so changing a single character yields another
  // interface identity.
  static constexpr Id kId = MakeId("net.yarbo.kaleidon.interface.kaleidonprojection");
  static constexpr const char* kName = "KaleidonProjectionInterface";
  // The names are packed into one array, each ended by its own `\0`; the literal's implicit
  // terminator adds a second one after the last name. Position gives the slot: `Init` is 0,
  // `MatrixFrustumRHS` 1 and `ScreenToClipSpace` 15. The parallel-projection pair has LHS before
  // RHS, unlike the frustum pair, so sorting the names would shift slots. `strlen` sees only the
  // first name, whereas `sizeof` covers them all.
  static constexpr char kMethodNames[] = "Init@22ba166ff95ab77\0"
                                         "MatrixFrustumRHS@9d968a18bb29eac9\0"
                                         "MatrixFrustumLHS@9d968a18bb29eac9\0"
                                         "MatrixPerspectiveRHS@7cb20b916fb0662d\0"
                                         "MatrixPerspectiveRHSFov90Deg@47fc5f1ff880fb9b\0"
                                         "MatrixPerspectiveLHS@7cb20b916fb0662d\0"
                                         "MatrixParallelProjectionLHS@9d968a18bb29eac9\0"
                                         "MatrixParallelProjectionRHS@9d968a18bb29eac9\0"
                                         "MatrixFragCoordToScreenCoord@b10ca7703df9bef0\0"
                                         "GetScreenOrigin@4dc3e2054d181e26\0"
                                         "GetXYRange@f8e5cc99b0e4b031\0"
                                         "GetScreenDepthRange@4d6f5c64136d0c71\0"
                                         "GetFragCoordOrigin@4dc3e2054d181e26\0"
                                         "GetTextureOrigin@4dc3e2054d181e26\0"
                                         "GetTextureDepthRange@4d6f5c64136d0c71\0"
                                         "ScreenToClipSpace@8b102a0ae1a77a01\0";
};

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonProjectionInterfaceDeclaration;

// Records `file`'s use of this header.
inline void DeclareKaleidonProjectionUses(HeaderUseRecord (&uses)[1], SourceFileRecord& file)
{
  // `uses` has one element for the one declaration listed; a second declaration would need a
  // larger array here and in the callers.
  DeclareHeaderUses(uses, {&g_KaleidonProjectionInterfaceDeclaration}, file, "yarbo/kaleidon_projection");
}

} // namespace yarbo
