// A headless OpenGL 4.3+ core context for tests, made through EGL's surfaceless platform
// (Mesa's llvmpipe on machines without a GPU). No window system and no device node are needed.
//
//   const yarbo::testbed::GlContext* context = yarbo::testbed::AcquireGlContext();
//   if (context == nullptr) GTEST_SKIP() << yarbo::testbed::GlUnavailableReason();
//   context->gl.DispatchCompute(1, 1, 1);
#pragma once

#include <GL/glcorearb.h>
#include <string>

namespace yarbo::testbed {

// The loaded entry points: `gl.CreateShader` is glCreateShader.
struct GlApi
{
#define YARBO_GL_FUNCTION(type, name) type name = nullptr;
#include "tests/support/gl_functions.inc"
};

struct GlContext
{
  GlApi gl;
  std::string renderer; // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  std::string version;  // GL_VERSION
  int majorVersion = 0;
  int minorVersion = 0;
};

// The process-wide context, made on first use and kept until the process ends, made current
// on the calling thread. Null when no context can be made or it cannot be made current here
// (it is current on another thread); `whyNot`, when given, then receives the reason.
// One thread at a time may use it.
const GlContext* AcquireGlContext(std::string* whyNot = nullptr);

// Empty when `AcquireGlContext` succeeds on this thread, else the reason it does not.
std::string GlUnavailableReason();

// True when the environment variable YARBO_REQUIRE_GL is set to a value other than "0":
// tests then fail instead of skipping where no context can be made, so CI cannot skip silently.
bool GlRequired();

} // namespace yarbo::testbed
