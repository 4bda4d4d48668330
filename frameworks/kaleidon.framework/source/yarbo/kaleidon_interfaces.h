// The Kaleidon framework's interface declarations: 44 records, in the order in which the
// framework's `register` file declares them, each `g_<Interface>Declaration`.
#pragma once

#include "yarbo/class_interface.h"

// Holds the list of interface names once, so that code which needs something for each interface
// can generate it instead of repeating the names. The argument `X` is the name of a one-parameter
// macro, and the list calls it with each bare interface name from top to bottom. This header uses
// it once, to declare the records; another file can pass its own macro to produce definitions or
// calls in the same sequence. Inserting, removing or moving an entry therefore changes every
// expansion together. The list puts no separator between entries, so the macro passed in must
// supply its own punctuation. Each line but the last needs its trailing backslash.
#define KALEIDON_FRAMEWORK_INTERFACES(X)                                                                               \
  X(KaleidonInterface)                                                                                                 \
  X(KaleidonContextInterface)                                                                                          \
  X(KaleidonDeleteListInterface)                                                                                       \
  X(KaleidonSelectorTestInterface)                                                                                     \
  X(KaleidonAtomicCounterInterface)                                                                                    \
  X(KaleidonAtomicCounterCacheItemInterface)                                                                           \
  X(KaleidonCameraObjectInterface)                                                                                     \
  X(KaleidonCommandBufferInterface)                                                                                    \
  X(KaleidonCommandBufferCacheItemInterface)                                                                           \
  X(KaleidonCommandListInterface)                                                                                      \
  X(KaleidonDrawPassInterface)                                                                                         \
  X(KaleidonErrorInterface)                                                                                            \
  X(KaleidonFramebufferInterface)                                                                                      \
  X(KaleidonFramebufferTargetSetInterface)                                                                             \
  X(KaleidonFramebufferCacheItemInterface)                                                                             \
  X(KaleidonIlluminationModelInterface)                                                                                \
  X(KaleidonIlluminationModelCacheItemInterface)                                                                       \
  X(KaleidonLightInterface)                                                                                            \
  X(KaleidonLightCacheItemInterface)                                                                                   \
  X(KaleidonLightSetInterface)                                                                                         \
  X(KaleidonObjectBaseInterface)                                                                                       \
  X(KaleidonObjectBaseCacheItemInterface)                                                                              \
  X(KaleidonPostEffectInterface)                                                                                       \
  X(KaleidonPostEffectCacheItemInterface)                                                                              \
  X(KaleidonProgramFactoryInterface)                                                                                   \
  X(KaleidonProgramFactoryCacheItemInterface)                                                                          \
  X(KaleidonProjectionInterface)                                                                                       \
  X(KaleidonRedrawHandlerInterface)                                                                                    \
  X(KaleidonRedrawHelperInterface)                                                                                     \
  X(KaleidonStateObjectInterface)                                                                                      \
  X(KaleidonStateObjectCacheItemInterface)                                                                             \
  X(KaleidonStereoModeInterface)                                                                                       \
  X(KaleidonStereoModeCacheItemInterface)                                                                              \
  X(KaleidonTextureInterface)                                                                                          \
  X(KaleidonTextureCacheItemInterface)                                                                                 \
  X(KaleidonTextureSamplerInterface)                                                                                   \
  X(KaleidonTextureSamplerCacheItemInterface)                                                                          \
  X(KaleidonUnitTestInterface)                                                                                         \
  X(KaleidonVertexAttributeLayoutCacheItemInterface)                                                                   \
  X(KaleidonVertexAttributeSetInterface)                                                                               \
  X(KaleidonVertexAttributeSetCacheItemInterface)                                                                      \
  X(KaleidonVertexbufferInterface)                                                                                     \
  X(KaleidonVertexbufferCacheItemInterface)                                                                            \
  X(KaleidonCacheInterface)

namespace yarbo {

// Pastes the bare name between `g_` and `Declaration`, so `X(KaleidonErrorInterface)` becomes
// `extern InterfaceDeclaration g_KaleidonErrorInterfaceDeclaration;`. The semicolon belongs to the
// macro because the list writes none between its entries. `extern` reserves no storage: each
// record still needs exactly one definition in the program, and a name listed without one fails at
// link time as soon as it is used. Topic headers such as yarbo/kaleidon_error.h declare some of
// the same variables; repeating an `extern` declaration is legal as long as type and namespace
// agree, so both headers can be included in either order.
#define KALEIDON_EXTERN_DECLARATION(Name) extern InterfaceDeclaration g_##Name##Declaration;
// Expands to one declaration per list entry. It has to stand inside `namespace yarbo`, since the
// variables take the namespace of the place of expansion; outside it they would be different,
// undefined variables of the global namespace. The helper's name is passed without parentheses, so
// it is replaced only when the list writes `X(...)` with an argument. No semicolon follows because
// each generated declaration brings its own. The helper is undefined straight afterwards to keep
// its name out of including files, while the list macro stays defined for them to expand again.
KALEIDON_FRAMEWORK_INTERFACES(KALEIDON_EXTERN_DECLARATION)
#undef KALEIDON_EXTERN_DECLARATION

} // namespace yarbo
