/*
 * Makes one OpenGL context without any surface and hands it to whichever thread asks for it. The
 * steps in `Create` depend on each other, from finding the display through making the context
 * current to loading the entry points, and the first that fails leaves its reason as text and ends
 * the work. `Instance` runs them once and keeps the outcome, failure included, so a failed setup
 * is reported again and not retried. `AcquireGlContext` then makes the kept context current on the
 * calling thread if it is not so already.
 */
#include "tests/support/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace yarbo::testbed {
namespace {

constexpr int kRequiredMajor = 4;
constexpr int kRequiredMinor = 3;

// A nonempty `error` is what marks failure. The handles may be set even then, for instance when
// the context was made but an entry point is missing.
struct ProcessContext
{
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GlContext info;
  std::string error; // empty when the context exists
};

// eglGetError also resets the thread's error, so call this straight after the failing call, with
// no other EGL call between. EGL_BAD_ALLOC, for example, reads as 0x3003.
std::string EglFailure(const char* what)
{
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole names in a space-separated list. A plain strstr for EGL_KHR_create_context would
// also hit EGL_KHR_create_context_no_error; here the '_' after the match fails the end test and
// the search moves on. A null list holds nothing.
bool HasExtension(const char* list, const char* name)
{
  const std::size_t length = std::strlen(name);
  for (const char* at = list; at != nullptr && (at = std::strstr(at, name)) != nullptr; at += length)
  {
    // The test for the list's start comes first, so `at[-1]` is not read before the string.
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends)
      return true;
  }
  return false;
}

std::string LoadGl(GlApi& gl)
{
// The included list expands this once per function, the same list that declares the fields of
// `GlApi`, so a new entry there is both declared and loaded. The first missing one ends the
// function with its name.
#define YARBO_GL_FUNCTION(type, name)                                                                                  \
  gl.name = reinterpret_cast<type>(eglGetProcAddress("gl" #name));                                                     \
  if (gl.name == nullptr)                                                                                              \
    return "OpenGL entry point gl" #name " is missing";
#include "tests/support/gl_functions.inc"
  return {};
}

// Fills `state` or sets its error. EGL's display stays initialised when a later step fails:
// the process keeps it either way.
void Create(ProcessContext& state)
{
  // Mesa's software rasteriser on every machine, so results do not depend on the GPU; a value
  // the user set wins. Set before EGL loads a driver.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  // Client extensions are asked for without a display, since none exists yet. The query gives null
  // where EGL lacks them, which counts as missing.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
  {
    state.error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing)";
    return;
  }
  auto getPlatformDisplay =
    reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr)
  {
    state.error = "eglGetPlatformDisplayEXT is missing";
    return;
  }
  state.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (state.display == EGL_NO_DISPLAY)
  {
    state.error = EglFailure("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
    return;
  }
  EGLint eglMajor = 0;
  EGLint eglMinor = 0;
  if (!eglInitialize(state.display, &eglMajor, &eglMinor))
  {
    state.error = EglFailure("eglInitialize on the surfaceless display");
    return;
  }
  const char* displayExtensions = eglQueryString(state.display, EGL_EXTENSIONS);
  // In order, these allow a context without a config, making it current without surfaces, and the
  // version and profile attributes used below.
  for (const char* needed : {"EGL_KHR_no_config_context", "EGL_KHR_surfaceless_context", "EGL_KHR_create_context"})
  {
    if (!HasExtension(displayExtensions, needed))
    {
      state.error = std::string("the surfaceless EGL display lacks ") + needed;
      return;
    }
  }
  // eglCreateContext makes a context for the bound API, which is OpenGL ES by default, so this has
  // to come first.
  if (!eglBindAPI(EGL_OPENGL_API))
  {
    state.error = EglFailure("eglBindAPI(EGL_OPENGL_API)");
    return;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               kRequiredMajor,
                               EGL_CONTEXT_MINOR_VERSION,
                               kRequiredMinor,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  state.context = eglCreateContext(state.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (state.context == EGL_NO_CONTEXT)
  {
    state.error = EglFailure("eglCreateContext for an OpenGL 4.3 core context");
    return;
  }
  // The GL queries below need a current context.
  if (!eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, state.context))
  {
    state.error = EglFailure("eglMakeCurrent without surfaces");
    return;
  }
  GlContext& info = state.info;
  if (std::string failure = LoadGl(info.gl); !failure.empty())
  {
    state.error = failure;
    return;
  }
  const auto text = [&](GLenum name) {
    // A null result becomes an empty string, because building a std::string from null is
    // undefined.
    const GLubyte* value = info.gl.GetString(name);
    return value == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(value));
  };
  info.renderer = text(GL_RENDERER);
  info.version = text(GL_VERSION);
  info.gl.GetIntegerv(GL_MAJOR_VERSION, &info.majorVersion);
  info.gl.GetIntegerv(GL_MINOR_VERSION, &info.minorVersion);
  // One number orders the versions: 4.6 gives 406 and passes, 3.3 gives 303 and fails against 403.
  if (info.majorVersion * 100 + info.minorVersion < kRequiredMajor * 100 + kRequiredMinor)
  {
    state.error = "the context offers OpenGL " + info.version + ", below 4.3";
  }
}

// Never destroyed: drivers may still run threads while static destructors run at exit.
const ProcessContext& Instance()
{
  // A static local is initialised once even if several threads arrive together; the others wait
  // for the first.
  static const ProcessContext* const instance = [] {
    auto* state = new ProcessContext;
    Create(*state);
    return state;
  }();
  return *instance;
}

} // namespace

const GlContext* AcquireGlContext(std::string* whyNot)
{
  const ProcessContext& state = Instance();
  // This is a copy, so a failure to make the context current on this thread is not stored, and a
  // later call tries again.
  std::string error = state.error;
  // The bound client API is per thread, so it is bound again before making current here.
  if (error.empty() && eglGetCurrentContext() != state.context &&
      (!eglBindAPI(EGL_OPENGL_API) || !eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, state.context)))
  {
    error = EglFailure("eglMakeCurrent on this thread");
  }
  if (error.empty())
    return &state.info;
  if (whyNot != nullptr)
    *whyNot = "no OpenGL context: " + error;
  return nullptr;
}

std::string GlUnavailableReason()
{
  std::string whyNot;
  // On success this also leaves the context current on the calling thread, and `whyNot` stays
  // empty.
  AcquireGlContext(&whyNot);
  return whyNot;
}

bool GlRequired()
{
  const char* value = std::getenv("YARBO_REQUIRE_GL");
  // Unset, empty and "0" mean no; any other text means yes, even "false".
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

} // namespace yarbo::testbed
