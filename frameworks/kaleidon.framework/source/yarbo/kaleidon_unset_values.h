// Two constants of four signed words that come with the family headers; the module never
// reads them. Every source file that includes this header holds its own copies.
#pragma once

#include <cstdint>

namespace yarbo {

[[maybe_unused]] static const std::int64_t s_unsetFourWords[4] = {-1, -1, -1, -1};
[[maybe_unused]] static const std::int64_t s_defaultFourWords[4] = {-2, -1, -1, -1};

} // namespace yarbo
