// Two constants of four signed words that come with the family headers; the module never
// reads them. Every source file that includes this header holds its own copies, kept in the
// binary and set when the file's record starts its family-header statics.
#pragma once

#include <cstdint>

#include "yarbo/records.h"

namespace yarbo {

[[gnu::used]] static std::int64_t s_unsetFourWords[4];
[[gnu::used]] static std::int64_t s_defaultFourWords[4];

namespace {
template <> struct FamilyHeaderStatics<FAMILY_STATICS_UNSET_VALUES>
{
  static void Start(SourceFileRecord&)
  {
    constexpr std::int64_t kUnset[4] = {-1, -1, -1, -1};
    constexpr std::int64_t kDefault[4] = {-2, -1, -1, -1};
    for (int i = 0; i < 4; ++i)
    {
      s_unsetFourWords[i] = kUnset[i];
      s_defaultFourWords[i] = kDefault[i];
    }
  }
};
} // namespace

} // namespace yarbo
