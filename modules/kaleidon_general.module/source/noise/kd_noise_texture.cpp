/*
 * Lays noise lookup tables out in a caller-owned buffer of 16-byte texels. Arguments are checked
 * before the first write, because the write helpers test no bounds. The host noise object supplies
 * the built-in fbm table in both classes, but layer tables only outside compatibility mode; inside
 * it they come from the R18 builders through scratch arrays sized up front. A running layer count
 * picks each group of four rows. Permutation pairs fill just the first 8 bytes of a texel, so
 * channels z and w of row 0 stay free for the fbm and cell tables. The caller's fbm tables go
 * last.
 */
#include "kd_noise_texture.h"

#include <bit>
#include <cstring>
#include <limits>
#include <math.h>

#include "kd_cell_permutation.h"
#include "kd_noise_data_mode.h"
#include "kd_r18_noise_generator.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// One texel is one four-float vector, which lets WriteVectorTile copy a table into a row with a
// single memcpy.
constexpr Int kTexelBytes = 16;
static_assert(sizeof(Vector4f32) == kTexelBytes);

// Permutation entries are UInt16, so no table has more than 65536 entries. A `future_version`
// layer of another power is left to the host, which cannot serve it and so skips the layer.
constexpr Int kMaxTablePower = 16;
static_assert(kMaxTablePower == kMaxR18TablePower);

constexpr Float32 kBuiltInFbmLacunarity = 2.1f;
constexpr Float32 kBuiltInFbmIncrement = 0.5f;

// ceil(width / n) * n: every layer row is written in whole tiles of n texels.
Int LayerRowTexels(Int width, Int power)
{
  // With width 100 and power 6, n is 64 and the row takes (1 + 1) * 64 = 128 texels, 28 more than
  // the width. The row pitch has to hold those too.
  const Int n = Int{1} << power;
  return (width / n + (width % n != 0 ? 1 : 0)) * n;
}

Error IllegalArgument(const String& message)
{
  return MakeError(HostError::IllegalArgument, YARBO_HERE, message);
}

} // namespace

NoiseTextureFill::NoiseTextureFill(Bool compatibilityMode, Int width, UInt32 noiseDataMode, Int rowPitch, void* texels)
  : _compatibilityMode(compatibilityMode), _width(width), _integerEntries(IsIntegerNoiseDataMode(noiseDataMode)),
    _rowPitch(rowPitch), _texels(static_cast<char*>(texels))
{}

NoiseTextureFill::~NoiseTextureFill()
{
  // The fbm record was made from the noise object, so it goes first and the object last. Either
  // pointer is still null if Begin was not reached or stopped early.
  ReleaseDestructible(reinterpret_cast<DestructibleHead*>(_fbm));
  _fbmTable.Reset();
  _perm.Reset();
  _gradients.Reset();
  _random.Reset();
  _permutationPairs.Reset();
  ReleaseNoise(_noise);
}

Result<void> NoiseTextureFill::CheckRow(Int row, Int texelCount) const
{
  // This test has to come first: with at least one texel it proves that the pitch is 16 or more,
  // so the division below cannot be by zero, and that texelCount * 16 cannot overflow.
  if (texelCount > _rowPitch / kTexelBytes)
    return IllegalArgument(Format("row pitch @ cannot hold the @ texels of 16 bytes that a row receives",
                                  {FormatArg(_rowPitch), FormatArg(texelCount)}));
  // Rearranged from row * pitch + bytes <= max, so that the test itself cannot overflow for a huge
  // row.
  if (row > (std::numeric_limits<Int>::max() - texelCount * kTexelBytes) / _rowPitch)
    return IllegalArgument(
      Format("row @ at row pitch @ lies beyond the addressable range", {FormatArg(row), FormatArg(_rowPitch)}));
  return Ok();
}

// Runs before the other checks, which rely on a width of at least 1 that fits the row pitch; that
// bound also keeps the rounding in LayerRowTexels from overflowing.
Result<void> NoiseTextureFill::CheckFrame() const
{
  if (!_texels)
    return IllegalArgument(ConstString("the noise texture memory is null"));
  if (_width < 1)
    return IllegalArgument(Format("noise texture width @ is below 1", {FormatArg(_width)}));
  // A width of 64 still needs room for 256 texels here, because WriteRowZero writes the whole cell
  // permutation.
  return CheckRow(0, _width > kCellPermutationLength ? _width : kCellPermutationLength);
}

Result<void> NoiseTextureFill::CheckLayer(Int layerIndex, Int permutationTablePower) const
{
  if (permutationTablePower < 0 || permutationTablePower > kMaxTablePower)
  {
    if (!_compatibilityMode)
      return Ok();
    return IllegalArgument(Format("permutation table power @ is outside 0 to @",
                                  {FormatArg(permutationTablePower), FormatArg(kMaxTablePower)}));
  }
  // Testing the last row of the group covers the three before it. A skipped layer moves later ones
  // to lower rows only, so the index counted over all layers remains an upper bound.
  return CheckRow(4 * layerIndex + 3, LayerRowTexels(_width, permutationTablePower));
}

Result<void> NoiseTextureFill::CheckFbmTable(Int slot) const
{
  if (slot < 0)
    return IllegalArgument(Format("fbm table slot @ is negative", {FormatArg(slot)}));
  return CheckRow(slot >> 2, _width);
}

// Writes no texel until each allocation has succeeded, so a failure here leaves the texture
// untouched.
Result<void> NoiseTextureFill::Begin(Int largestPower)
{
  _noise = NoiseInterface::Alloc(YARBO_HERE);
  if (!_noise)
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  _fbm = NoiseInterface::InitFbm(_noise, kBuiltInFbmLacunarity, kBuiltInFbmIncrement);
  if (!_fbm)
    return MakeError(HostError::OutOfMemory, YARBO_HERE);
  if (Result<void> r = NoiseInterface::GetFbmTable(_noise, _fbm, _fbmTable); !r.IsOk())
    return r;
  // Used for float entries only; CheckFrame has ruled out a width of 0.
  _invWidth = 1.0f / static_cast<Float32>(_width);
  if (!_compatibilityMode)
    return Ok();
  if (largestPower >= 0)
  {
    // One allocation serves all layers: a layer of smaller power uses the first n entries of each
    // array.
    const Int n = Int{1} << largestPower;
    if (!_perm.Resize(n, YARBO_HERE) || !_gradients.Resize(n, YARBO_HERE) || !_random.Resize(n, YARBO_HERE) ||
        !_permutationPairs.Resize(n, YARBO_HERE))
      return MakeError(HostError::OutOfMemory, YARBO_HERE);
  }
  // Needs the fbm table fetched above. The layer rows written later leave these two channels
  // alone.
  WriteRowZero();
  return Ok();
}

Result<void> NoiseTextureFill::AddLayer(UInt32 seed, Int permutationTablePower)
{
  if (!_compatibilityMode)
    return AddHostLayer(seed, permutationTablePower);
  AddR18Layer(seed, permutationTablePower);
  return Ok();
}

Result<void> NoiseTextureFill::AddHostLayer(UInt32 seed, Int permutationTablePower)
{
  // A layer the host cannot serve is skipped; the next one takes its rows.
  if (!NoiseInterface::Init(_noise, seed, permutationTablePower).IsOk())
    return Ok();
  // The rows follow the power the host reports, not the one requested, so both the range and the
  // row size are checked again.
  const Int power = NoiseInterface::GetPermutationTablePower(_noise);
  if (power < 0 || power > kMaxTablePower)
    return IllegalArgument(
      Format("host noise table power @ is outside 0 to @", {FormatArg(power), FormatArg(kMaxTablePower)}));
  const Int row = 4 * _layerCount;
  if (Result<void> r = CheckRow(row + 3, LayerRowTexels(_width, power)); !r.IsOk())
    return r;
  const Int n = Int{1} << power;
  const UInt16* perm = NoiseInterface::GetPermutationTable(_noise);
  const Vector4f32* random = NoiseInterface::GetRandomTable(_noise);
  for (Int first = 0; first < _width; first += n)
  {
    WritePermutationTile(RowStart(row), first, perm, n);
    for (const Bool firstTable : {true, false})
    {
      if (Result<void> r = NoiseInterface::GetGradientTable(_noise, firstTable, _gradients); !r.IsOk())
        return r;
      // WriteVectorTile copies n entries without looking at the count, so a shorter table would be
      // read past its end.
      if (_gradients.GetCount() < n)
        return IllegalArgument(Format("host gradient table holds @ entries, fewer than @",
                                      {FormatArg(_gradients.GetCount()), FormatArg(n)}));
      WriteVectorTile(RowStart(firstTable ? row + 1 : row + 2), first, _gradients.GetData(), n);
    }
    WriteVectorTile(RowStart(row + 3), first, random, n);
  }
  // Counted only once the four rows are complete; a skipped layer returns earlier and leaves no
  // gap in the rows.
  ++_layerCount;
  return Ok();
}

// Needs a power that CheckLayer accepted and that is no larger than the one given to Begin, since
// the arrays are not resized here.
void NoiseTextureFill::AddR18Layer(UInt32 seed, Int permutationTablePower)
{
  const Int n = Int{1} << permutationTablePower;
  BuildR18Tables(seed, permutationTablePower, _perm.GetData(), _gradients.GetData());
  // The random state restarts at seed + 565 in every tile, so every tile holds the same values.
  BuildR18RandomTable(seed, n, _random.GetData());
  // Each texel's permutation pair is made once, not once per tile.
  const UInt16* const perm = _perm.GetData();
  UInt* const pairs = _permutationPairs.GetData();
  // The mask wraps the last entry to the first: for n = 4 and k = 3, (3 + 1) & 3 is 0. It works
  // because n is a power of two.
  for (Int k = 0; k < n; ++k)
    pairs[k] = PermutationPair(perm[k], perm[(k + 1) & (n - 1)]);
  const Int row = 4 * _layerCount;
  WriteChannelRow(row, 0, pairs, n);
  WriteVectorRow(row + 1, _gradients.GetData(), n);
  // This class has one gradient table, so both gradient rows receive the same vectors.
  WriteVectorRow(row + 2, _gradients.GetData(), n);
  // Each random value is a single float in channel x; the other three channels of the row are not
  // written.
  WriteChannelRow(row + 3, 0, _random.GetData(), n);
  ++_layerCount;
}

// Packs two 32-bit channel values into one 8-byte word, with `entry` at the lower address and so
// in channel x. In float form entry 128 at width 256 becomes 0.5.
UInt NoiseTextureFill::PermutationPair(UInt16 entry, UInt16 next) const
{
  UInt pair;
  if (_integerEntries)
  {
    const UInt32 entries[2] = {entry, next};
    std::memcpy(&pair, entries, sizeof(pair));
  }
  else
  {
    const Float32 entries[2] = {static_cast<Float32>(entry) * _invWidth, static_cast<Float32>(next) * _invWidth};
    std::memcpy(&pair, entries, sizeof(pair));
  }
  return pair;
}

char* NoiseTextureFill::RowStart(Int row) const
{
  // The product stays in range only for rows that CheckRow has accepted.
  return _texels + row * _rowPitch;
}

void NoiseTextureFill::WritePermutationTile(char* rowStart, Int firstTexel, const UInt16* perm, Int n)
{
  const Int mask = n - 1;
  char* texel = rowStart + firstTexel * kTexelBytes;
  for (Int k = 0; k < n; ++k, texel += kTexelBytes)
  {
    const UInt pair = PermutationPair(perm[k], perm[(k + 1) & mask]);
    std::memcpy(texel, &pair, sizeof(pair));
  }
}

void NoiseTextureFill::WriteVectorRow(Int row, const Vector4f32* vectors, Int n)
{
  char* const start = RowStart(row);
  for (Int first = 0; first < _width; first += n)
    WriteVectorTile(start, first, vectors, n);
}

void NoiseTextureFill::WriteVectorTile(char* rowStart, Int firstTexel, const Vector4f32* vectors, Int n)
{
  // The last tile is copied whole even where it runs past the width, which is why rows are checked
  // against LayerRowTexels.
  std::memcpy(rowStart + firstTexel * kTexelBytes, vectors, static_cast<size_t>(n * kTexelBytes));
}

// Writes sizeof(Entry) bytes per texel and steps over the rest: an 8-byte pair covers two
// channels, a float one.
template <typename Entry> void NoiseTextureFill::WriteChannelRow(Int row, Int channel, const Entry* entries, Int n)
{
  char* const start = RowStart(row) + channel * 4;
  for (Int first = 0; first < _width; first += n)
  {
    char* texel = start + first * kTexelBytes;
    for (Int k = 0; k < n; ++k, texel += kTexelBytes)
      std::memcpy(texel, &entries[k], sizeof(Entry));
  }
}

void NoiseTextureFill::FinishRowZero()
{
  // In compatibility mode Begin has already written these channels.
  if (!_compatibilityMode)
    WriteRowZero();
}

void NoiseTextureFill::WriteRowZero()
{
  // The host table may be shorter or longer than the row: the surplus is dropped, and missing
  // texels become 0.0.
  const Int tableLength = _fbmTable.GetCount() < _width ? _fbmTable.GetCount() : _width;
  char* const start = RowStart(0);
  const Float32* const table = _fbmTable.GetData();
  for (Int i = 0; i < _width; ++i)
    PutChannel(start, i, 2, i < tableLength ? table[i] : 0.0f);
  // The UInt32 conversion selects the integer overload of PutChannel, so these entries are stored
  // as integers in both data modes.
  for (Int i = 0; i < kCellPermutationLength; ++i)
    PutChannel(start, i, 3, UInt32{CellPermutationTable[i]});
}

void NoiseTextureFill::AddFbmTable(Float32 lacunarity, Float32 fractalIncrement, Int slot)
{
  // Slot 14, for example, is row 14 >> 2 = 3 and channel 14 & 3 = 2. Slot 2 lands on the built-in
  // table in row 0 and replaces it, as this step runs after WriteRowZero.
  char* const start = RowStart(slot >> 2);
  const Int channel = slot & 3;
  const Int width = _width;
  PutChannel(start, 0, channel, lacunarity);
  // Texel i holds lacunarity^(-(i - 1) * increment), built by repeated multiplication. Lacunarity
  // 2 and increment 0.5 give 2, 1, 0.707, 0.5 from texel 0 on.
  Float32 f = 1.0f;
  for (Int i = 1; i < width; ++i)
  {
    const Float32 weight = powf(f, -fractalIncrement);
    PutChannel(start, i, channel, weight);
    // Compared by bits, not by value, below: an unchanged NaN also ends the loop, while +0 and -0,
    // for which powf can return infinities of opposite sign, remain different.
    const Float32 next = f * lacunarity;
    // Once f no longer changes (it overflowed to infinity, or the lacunarity is 1) every later
    // weight is this one.
    if (std::bit_cast<UInt32>(next) == std::bit_cast<UInt32>(f))
    {
      for (++i; i < width; ++i)
        PutChannel(start, i, channel, weight);
      return;
    }
    f = next;
  }
}

namespace {

// The keys of a set as a range, in the set's iteration order.
template <typename Set> class SetKeys
{
public:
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
    // Compares nodes only, so both iterators must belong to the same set; a null node marks the
    // end.
    Bool operator!=(const Iterator& other) const { return _node != other._node; }

  private:
    const Set& _set;
    const typename Set::Node* _node;
  };

  Iterator begin() const { return Iterator(_set, _set.GetFirst()); }
  Iterator end() const { return Iterator(_set, nullptr); }

private:
  const Set& _set;
};

} // namespace

Result<void> InitNoiseData(Bool compatibilityMode, Int width, UInt32 noiseDataMode, Int rowPitch,
                           const NoiseLayerSet& layers, const FbmTableSet& fbmTables, void* texels)
{
  // The temporary ranges live until the call returns, which covers both walks over the sets.
  return RunNoiseTextureFill(compatibilityMode, width, noiseDataMode, rowPitch, SetKeys(layers), SetKeys(fbmTables),
                             texels);
}

} // namespace yarbo
