// A value or the text of why there is none: the result type of the GL test bed.
#pragma once

#include <string>

namespace yarbo::testbed {

template <typename T> struct Outcome
{
  T value{};
  std::string error; // empty on success

  bool ok() const { return error.empty(); }
};

} // namespace yarbo::testbed
