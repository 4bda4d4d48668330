// Basic scalar types and source locations shared by the host and every module.
#pragma once

#include <cstddef>
#include <cstdint>

namespace yarbo {

using Int = std::int64_t;
using UInt = std::uint64_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using UInt16 = std::uint16_t;
using UChar = std::uint8_t;
using Float32 = float;
using Float64 = double;
using Bool = bool;

// Where an allocation or an error was made. `_extra` is a free word the host may use
// (the allocator's fault injection ignores it). A location written as a fixed file and line
// instead of `YARBO_HERE` is the one the host reports for that allocation or error, kept as
// the host names it: it need not be a file of this tree, nor that line of one that is.
struct SourceLocation
{
  const char* _file = nullptr;
  Int32 _line = 0;
  UInt _extra = 0;
};

#define YARBO_HERE (::yarbo::SourceLocation{__FILE__, __LINE__, 0})

} // namespace yarbo
