// The host of the fuzz targets: the host runtime started and the module loaded and activated
// once per process (never unloaded), a noise object of each class, and allocation faults that
// the input chooses.
//
//   FuzzInput input(data, size);
//   RunWithFaults(input.Byte(), [&] { ... calls through GetNoise(...) ... });
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "yarbo/object.h"

namespace yarbo::fuzz {

// A noise object of "r18_compatibility" (true) or "future_version"; the first call loads the
// module given at build time.
const ObjectHeader* GetNoise(bool compatibilityMode);

// Runs `operation` once without faults (so that the caches it fills are filled), then again
// with the faults `control` asks for: 0 none; N (1 to 127): the Nth allocation fails; 128 + N:
// the Nth and every later allocation fail. After the faulted run the thread's current error is
// cleared and the live blocks must be as many as before it.
void RunWithFaults(std::uint8_t control, const std::function<void()>& operation);

// Prints `what` and aborts: a finding.
[[noreturn]] void Fail(const char* what);

#define YARBO_FUZZ_CHECK(condition)                                                                                    \
  do                                                                                                                   \
  {                                                                                                                    \
    if (!(condition))                                                                                                  \
      ::yarbo::fuzz::Fail("check failed: " #condition);                                                                \
  } while (0)

// The input read front to back; reads past the end give zeros and empty texts.
class FuzzInput
{
public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

  std::uint8_t Byte() { return _position < _size ? _data[_position++] : 0; }
  std::uint32_t Word()
  {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i)
      w |= std::uint32_t{Byte()} << (8 * i);
    return w;
  }
  // The next `count` bytes (fewer at the end).
  std::string_view Bytes(std::size_t count)
  {
    const std::size_t n = count < _size - _position ? count : _size - _position;
    const std::string_view bytes(reinterpret_cast<const char*>(_data) + _position, n);
    _position += n;
    return bytes;
  }
  std::string_view Rest() { return Bytes(_size - _position); }
  bool AtEnd() const { return _position >= _size; }

private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _position = 0;
};

} // namespace yarbo::fuzz
