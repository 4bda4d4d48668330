// The Kaleidon framework's two handle types: plain words that the drawing system hands around.
// Kept apart from yarbo/kaleidon_types.h, whose includers hold copies of the family's identifier
// constants.
#pragma once

#include "yarbo/base.h"

namespace yarbo {

// A handle of a framebuffer texture; the module gives its words no meaning. Default {0, -1, -1}.
struct FramebufferTextureHandle
{
  UInt _handle;
  Int _indexA;
  Int _indexB;
};

// The data of the drawing system's finished notification: two groups of a word and two texture
// handles. Default: zero words, default handles.
struct KaleidonFinishedNotificationData
{
  UInt _valueA;
  FramebufferTextureHandle _textureA1;
  FramebufferTextureHandle _textureA2;
  UInt _valueB;
  FramebufferTextureHandle _textureB1;
  FramebufferTextureHandle _textureB2;
};

} // namespace yarbo
