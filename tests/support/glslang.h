// Validation of GLSL with the Khronos reference compiler, glslangValidator, found on PATH.
// The dialect follows the source's #version line ("#version 430", "#version 310 es", ...).
//
//   std::string problems = ValidateGlsl(source, GlslStage::kCompute);
//   EXPECT_EQ(problems, "");
#pragma once

#include <string>

namespace yarbo::testbed {

enum class GlslStage
{
  kCompute,
  kFragment
};

// The path of glslangValidator on PATH, or empty when there is none.
std::string FindGlslangValidator();

// Empty when glslangValidator accepts `source` as a shader of `stage`; otherwise its
// diagnostics, or why it could not run ("glslangValidator not found on PATH", ...).
std::string ValidateGlsl(const std::string& source, GlslStage stage = GlslStage::kCompute);

} // namespace yarbo::testbed
