// One call of the noise texture fill as test data: the arguments, with the layer and fbm-table
// entries in the order in which they enter their sets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "noise/kd_noise_texture.h"
#include "tests/noise_texture/texture_buffer.h"

namespace yarbo::testing {

struct FillCall
{
  Bool compatibilityMode = true;
  Int width = 256;
  UInt32 noiseDataMode = 3;
  Int rowPitch = 256 * 16;
  std::vector<NoiseLayerEntry> layers;
  std::vector<FbmTableEntry> fbmTables;
};

// The call's sets, filled in the order given.
struct FillSets
{
  explicit FillSets(const FillCall& call)
  {
    for (const NoiseLayerEntry& e : call.layers)
      EXPECT_TRUE(layers.Insert(e).IsOk());
    for (const FbmTableEntry& e : call.fbmTables)
      EXPECT_TRUE(fbmTables.Insert(e).IsOk());
  }

  NoiseLayerSet layers;
  FbmTableSet fbmTables;
};

inline Result<void> RunFill(const FillCall& call, const FillSets& sets, void* texels)
{
  return InitNoiseData(call.compatibilityMode, call.width, call.noiseDataMode, call.rowPitch, sets.layers,
                       sets.fbmTables, texels);
}

inline Result<void> RunFill(const FillCall& call, TextureBuffer& texture)
{
  const FillSets sets(call);
  return RunFill(call, sets, texture.GetData());
}

// The keys of a set in its iteration order.
template <typename Set> auto InIterationOrder(const Set& set)
{
  std::vector<std::decay_t<decltype(set.GetFirst()->_key)>> keys;
  for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
    keys.push_back(node->_key);
  return keys;
}

inline std::string ErrorClass(const Result<void>& r)
{
  return std::string(r.GetError().GetClassId().GetView());
}

inline std::string ErrorMessage(const Result<void>& r)
{
  std::string storage;
  return std::string(host::ErrorMessageView(r.GetError(), storage));
}

} // namespace yarbo::testing
