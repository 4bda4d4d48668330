/*
 * Hands two hash sets to the noise texture fill as plain ranges of keys, so that the fill needs no
 * knowledge of the sets' nodes.
 */
#include "kd_noise_texture.h"

#include "kd_noise_texture_fill.h"

namespace yarbo {
namespace {

// The keys of a set as a range, in the set's iteration order.
template <typename Set> class SetKeys
{
public:
  // Keeps a reference, not a copy: the set must outlive the range and stay unchanged while it is
  // walked.
  explicit SetKeys(const Set& set) : _set(set) {}

  class Iterator
  {
  public:
    Iterator(const Set& set, const typename Set::Node* node) : _set(set), _node(node) {}
    const auto& operator*() const { return _node->_key; }
    Iterator& operator++()
    {
      _node = _set.GetNext(_node);
      return *this;
    }
    Bool operator!=(const Iterator& other) const { return _node != other._node; }

  private:
    const Set& _set;
    const typename Set::Node* _node;
  };

  Iterator begin() const { return Iterator(_set, _set.GetFirst()); }
  // A null node marks the end, so a walk stops once `GetNext` returns null.
  Iterator end() const { return Iterator(_set, nullptr); }

private:
  const Set& _set;
};

} // namespace

Result<void> InitNoiseData(Bool compatibilityMode, Int width, UInt32 noiseDataMode, Int rowPitch,
                           const NoiseLayerSet& layers, const FbmTableSet& fbmTables, void* texels)
{
  return RunNoiseTextureFill(compatibilityMode, width, noiseDataMode, rowPitch, SetKeys(layers), SetKeys(fbmTables),
                             texels);
}

} // namespace yarbo
