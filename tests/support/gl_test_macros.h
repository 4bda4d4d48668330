// GoogleTest helpers for tests that need the GL test bed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/gl_context.h"

// Skips the current test, with the reason, where no GL context can be made here; fails it
// instead when YARBO_REQUIRE_GL is set (see GlRequired).
#define YARBO_SKIP_WITHOUT_GL()                                                                                        \
  do                                                                                                                   \
  {                                                                                                                    \
    if (const std::string yarboGlWhyNot = ::yarbo::testbed::GlUnavailableReason(); !yarboGlWhyNot.empty())             \
    {                                                                                                                  \
      if (::yarbo::testbed::GlRequired())                                                                              \
        FAIL() << yarboGlWhyNot;                                                                                       \
      GTEST_SKIP() << yarboGlWhyNot;                                                                                   \
    }                                                                                                                  \
  } while (false)
