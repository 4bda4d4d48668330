// Projection conventions and matrix checks shared by the projection tests.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "projection/kd_default_projection.h"

namespace yarbo::testing {

// A projection object's data with the given conventions (defaults: the constructor's).
inline DefaultProjectionImpl Conventions(UInt32 screenOrigin = 0, UInt32 screenDepthRange = 1, UInt32 textureOrigin = 0,
                                         UInt32 textureDepthRange = 1)
{
  DefaultProjectionImpl p;
  DefaultProjectionImpl::Construct(&p);
  p._screenOrigin = KALEIDON_ORIGIN{screenOrigin};
  p._screenDepthRange = KALEIDON_DEPTH_RANGE{screenDepthRange};
  p._textureOrigin = KALEIDON_ORIGIN{textureOrigin};
  p._textureDepthRange = KALEIDON_DEPTH_RANGE{textureDepthRange};
  return p;
}

inline Bool SameBits(Float64 a, Float64 b)
{
  return std::bit_cast<UInt>(a) == std::bit_cast<UInt>(b);
}

inline std::string Describe(const Matrix4d& m)
{
  std::string text;
  for (Int k = 0; k < 16; ++k)
    text += (k ? (k % 4 ? " " : " | ") : "") + std::to_string(m.m[k]);
  return text;
}

// Distance in representable doubles; 0 for equal values, -0.0 and 0.0 included.
inline UInt UlpDistance(Float64 a, Float64 b)
{
  auto ordered = [](Float64 x) {
    const Int bits = std::bit_cast<Int>(x);
    return bits < 0 ? std::numeric_limits<Int>::min() - bits : bits;
  };
  const Int x = ordered(a), y = ordered(b);
  return x > y ? static_cast<UInt>(x) - static_cast<UInt>(y) : static_cast<UInt>(y) - static_cast<UInt>(x);
}

// Equal values: exact, without rounding slack; -0.0 equals 0.0 and a NaN equals a NaN.
inline Bool SameValue(Float64 a, Float64 b)
{
  return a == b || (a != a && b != b);
}

inline void ExpectMatrixEq(const Matrix4d& actual, const Matrix4d& expected)
{
  for (Int k = 0; k < 16; ++k)
    EXPECT_TRUE(SameValue(actual.m[k], expected.m[k]))
      << "m[" << k << "] = " << actual.m[k] << ", expected " << expected.m[k] << "\n  " << Describe(actual);
}

// Equal values, or within `ulps` where the expected value is a rounded fraction such as 11/12.
inline void ExpectVectorEq(const Vector4d& actual, const Vector4d& expected, UInt ulps = 0)
{
  const Float64 a[4] = {actual.x, actual.y, actual.z, actual.w};
  const Float64 e[4] = {expected.x, expected.y, expected.z, expected.w};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(SameValue(a[i], e[i]) || UlpDistance(a[i], e[i]) <= ulps)
      << "component " << i << " = " << a[i] << ", expected " << e[i];
}

// A matrix whose elements are 0.0 but for the (index, value) pairs given.
inline Matrix4d MatrixWith(std::initializer_list<std::pair<Int, Float64>> elements)
{
  Matrix4d m;
  for (const auto& [k, value] : elements)
    m.m[k] = value;
  return m;
}

} // namespace yarbo::testing
