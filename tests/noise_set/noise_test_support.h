// Helpers of the noise set tests: identifiers that own their characters, short noise names and
// the contents of a set in iteration order.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/refcount.h"
#include "yarbo/system_interface.h"

namespace yarbo::testing {

// An `Id` whose characters live in a counted host block, as the host's interned identifiers do.
class OwnedId
{
public:
  explicit OwnedId(std::string_view text)
  {
    _chars = static_cast<char*>(SystemInterface::Alloc(static_cast<Int>(text.size()) + 1, YARBO_HERE));
    std::memcpy(_chars, text.data(), text.size());
    _id = Id{_chars, PackIdWord(_chars, text.size()) | kIdOwnedBit};
  }
  OwnedId(const OwnedId&) = delete;
  OwnedId& operator=(const OwnedId&) = delete;
  ~OwnedId() { ReleaseIdReference(_id); }

  const Id& Get() const { return _id; }
  // References to the characters, the owner's included.
  Int GetReferenceCount() const { return CountWordOf(_chars) / kCountUnit; }

private:
  char* _chars = nullptr;
  Id _id;
};

// The full identifier of a noise by its last component: the family's ten under
// "net.yarbo.kaleidon.noise.", all others render-noise classes.
inline std::string FullNoiseId(std::string_view last)
{
  static constexpr std::string_view kFamily[] = {"snoise3d",
                                                 "snoise4d",
                                                 "snoise",
                                                 "turbulence3d",
                                                 "turbulence4d",
                                                 "fbm3d",
                                                 "fbm4d",
                                                 "ridgedmultifractal3d",
                                                 "ridgedmultifractal4d",
                                                 "fire"};
  for (std::string_view f : kFamily)
    if (f == last)
      return "net.yarbo.kaleidon.noise." + std::string(last);
  return "net.yarbo.render.rendernoiseclass." + std::string(last);
}

using KeyText = std::pair<std::string, UInt32>;

inline std::vector<KeyText> Contents(const NoiseFunctionSet& set)
{
  std::vector<KeyText> keys;
  for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
    keys.emplace_back(std::string(node->_key._noiseId.GetView()), node->_key._noiseFlags);
  return keys;
}

} // namespace yarbo::testing
