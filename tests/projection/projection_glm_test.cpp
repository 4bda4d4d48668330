// The default projection's matrices against GLM's: on the default conventions the OpenGL forms
// (_NO), with the screen depth range ZERO_TO_ONE the [0, 1] forms (_ZO). The builders multiply
// by reciprocals where GLM divides, so elements agree within a few units in the last place.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>
#include <limits>

#include "projection/kd_projection_matrices.h"
#include "tests/projection/projection_cases.h"

namespace yarbo::testing {
namespace {

constexpr KALEIDON_PROJECTION_TARGET kScreen = KALEIDON_PROJECTION_TARGET::SCREEN;

// Within `ulps`, or within `absolute` where the builder's stated arithmetic cancels (the
// remap's 0.5 * m + 0.5 of a value near -1).
void ExpectNearGlm(const Matrix4d& ours, const glm::dmat4& theirs, UInt ulps = 4, Float64 absolute = 0.0)
{
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
    {
      const Float64 a = ours.m[4 * c + r], b = theirs[c][r];
      EXPECT_TRUE(UlpDistance(a, b) <= ulps || std::fabs(a - b) <= absolute)
        << "row " << r << ", column " << c << ": " << a << " against GLM's " << b << " (" << UlpDistance(a, b)
        << " ulps)";
    }
}

struct Box
{
  Float64 l, r, b, t, n, f;
};

// Symmetric and asymmetric boxes, small and large, with the near plane in front of the eye.
constexpr Box kFrustums[] = {
  {-1, 1, -1, 1, 1, 10},
  {-0.3, 0.7, -0.2, 0.5, 0.1, 100},
  {2, 5, -3, -1, 0.5, 7},
  {-1000, 3000, -50, 20, 0.01, 1e4},
  {-0.01, 0.02, -0.015, 0.005, 0.01, 1e6},
  {-4, -1, 1, 6, 3, 3.5},
};
// Parallel boxes may also reach behind the eye.
constexpr Box kBoxes[] = {
  {-1, 1, -1, 1, -1, 1}, {-0.3, 0.7, -0.2, 0.5, 0.1, 100}, {2, 5, -3, -1, 0.5, 7}, {-1000, 3000, -50, 20, -10, 1e4},
  {-4, -1, 1, 6, -5, 5}, {0, 1920, 0, 1080, -1, 1},
};

struct Perspective
{
  Float64 fovY, aspect, n, f;
};

constexpr Perspective kPerspectives[] = {
  {M_PI / 2, 1, 0.1, 100}, {0.3, 16.0 / 9.0, 1, 10}, {2.5, 0.5, 0.01, 1e5}, {1, 3, 5, 6}, {0.01, 1, 1, 2},
};

const DefaultProjectionImpl kDefaults = Conventions();
const DefaultProjectionImpl kZeroToOne = Conventions(0, 0);

TEST(ProjectionMatricesAgainstGlm, FrustumIsFrustumRH)
{
  for (const Box& x : kFrustums)
  {
    SCOPED_TRACE(::testing::Message() << x.l << " " << x.r << " " << x.b << " " << x.t << " " << x.n << " " << x.f);
    ExpectNearGlm(MatrixFrustumRHS(kDefaults, kScreen, x.l, x.r, x.b, x.t, x.n, x.f, nullptr),
                  glm::frustumRH_NO(x.l, x.r, x.b, x.t, x.n, x.f));
    ExpectNearGlm(MatrixFrustumRHS(kZeroToOne, kScreen, x.l, x.r, x.b, x.t, x.n, x.f, nullptr),
                  glm::frustumRH_ZO(x.l, x.r, x.b, x.t, x.n, x.f));
  }
}

TEST(ProjectionMatricesAgainstGlm, PerspectiveIsPerspectiveRH)
{
  for (const Perspective& p : kPerspectives)
  {
    SCOPED_TRACE(::testing::Message() << p.fovY << " " << p.aspect << " " << p.n << " " << p.f);
    ExpectNearGlm(MatrixPerspectiveRHS(kDefaults, kScreen, p.fovY, p.aspect, p.n, p.f, nullptr),
                  glm::perspectiveRH_NO(p.fovY, p.aspect, p.n, p.f));
    ExpectNearGlm(MatrixPerspectiveRHS(kZeroToOne, kScreen, p.fovY, p.aspect, p.n, p.f, nullptr),
                  glm::perspectiveRH_ZO(p.fovY, p.aspect, p.n, p.f));
    ExpectNearGlm(MatrixPerspectiveRHSFov90Deg(kDefaults, kScreen, p.aspect, p.n, p.f, nullptr),
                  glm::perspectiveRH_NO(M_PI / 2, p.aspect, p.n, p.f));
    ExpectNearGlm(MatrixPerspectiveRHSFov90Deg(kZeroToOne, kScreen, p.aspect, p.n, p.f, nullptr),
                  glm::perspectiveRH_ZO(M_PI / 2, p.aspect, p.n, p.f));
  }
}

TEST(ProjectionMatricesAgainstGlm, ParallelFormsAreOrthoRHAndLH)
{
  constexpr Float64 kCancellation = 2 * std::numeric_limits<Float64>::epsilon();
  for (const Box& x : kBoxes)
  {
    SCOPED_TRACE(::testing::Message() << x.l << " " << x.r << " " << x.b << " " << x.t << " " << x.n << " " << x.f);
    ExpectNearGlm(MatrixParallelProjectionRHS(kDefaults, kScreen, x.l, x.r, x.b, x.t, x.n, x.f, nullptr),
                  glm::orthoRH_NO(x.l, x.r, x.b, x.t, x.n, x.f));
    ExpectNearGlm(MatrixParallelProjectionLHS(kDefaults, kScreen, x.l, x.r, x.b, x.t, x.n, x.f, nullptr),
                  glm::orthoLH_NO(x.l, x.r, x.b, x.t, x.n, x.f));
    ExpectNearGlm(MatrixParallelProjectionRHS(kZeroToOne, kScreen, x.l, x.r, x.b, x.t, x.n, x.f, nullptr),
                  glm::orthoRH_ZO(x.l, x.r, x.b, x.t, x.n, x.f), 4, kCancellation);
    ExpectNearGlm(MatrixParallelProjectionLHS(kZeroToOne, kScreen, x.l, x.r, x.b, x.t, x.n, x.f, nullptr),
                  glm::orthoLH_ZO(x.l, x.r, x.b, x.t, x.n, x.f), 4, kCancellation);
  }
}

} // namespace
} // namespace yarbo::testing
