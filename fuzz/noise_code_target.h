// What the noise-code fuzz target writes for an input, for the replay test that compiles it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace yarbo::fuzz {

struct NoiseCodeOutput
{
  bool compatibilityMode = false;
  std::uint32_t noiseDataMode = 0;
  std::string code; // empty when no known identifier was asked for
};

// The input: a fault control byte, the class, the data mode, then pairs of identifier index
// (an index past the accepted identifiers asks for an unknown one) and flags. The functions
// of every pair are added to one set; then the set's code is written.
NoiseCodeOutput GenerateNoiseCode(const std::uint8_t* data, std::size_t size);

} // namespace yarbo::fuzz
