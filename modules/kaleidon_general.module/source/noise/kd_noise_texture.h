// `ProgramFactoryInitNoiseData` of both noise classes: fills the noise texture that the
// emitted GLSL reads through the caller's prelude.
//
// Row 4L to 4L + 3 for layer L (in the layer set's iteration order; a `future_version` layer
// the host cannot serve is skipped and the next takes its rows): permutation pairs in x and y,
// gradient table 1, gradient table 2, the random table; each in whole tiles of the layer's n
// texels. Row 0 channel z holds the built-in fbm table (then 0.0 up to width), channel w the
// 256-entry `CellPermutationTable`; each fbm table fills channel slot & 3 of row slot >> 2.
// Arguments outside what a texture can be are refused before anything is written (the checks
// below); other errors leave the texture partly written.
//
// `NoiseTextureFill` makes the fill step by step: it checks the caller's arguments, takes the
// host noise object and the built-in fbm table, writes the layer rows, row 0's channels z and w
// and the fbm tables, and releases everything it made when it goes. `RunNoiseTextureFill` runs
// the steps over any two ranges of layer and fbm-table entries.
//
// Texel i of row r starts at texels + r * rowPitch + 16 * i; channel c lies 4 * c further.
// A call is refused with an illegal-argument error, before anything is written, when
//   - texels is null or width is below 1;
//   - rowPitch cannot hold max(256, width) texels (row 0 takes the 256 cell-permutation
//     texels whatever the width; row 0 channel z and every fbm row take width texels);
//   - a layer's power is outside 0 to 16 (`r18_compatibility`; a `future_version` layer of
//     such a power is left to the host, which cannot serve a table of UInt16 entries that
//     large and so skips it), or its rows cannot hold ceil(width / n) * n texels;
//   - an fbm slot is negative;
//   - the last byte of a row the call writes lies beyond the range of an Int offset.
// The size of the caller's memory is not passed: rows that the arguments describe are
// trusted to exist. Should the host serve a `future_version` layer with a power outside 0 to
// 16 or too large for the rows, the call ends with an illegal-argument error before that
// layer's rows; a gradient table shorter than the permutation ends it before that tile's
// gradient row. Rows written before stay, as after any error of the host.
#pragma once

#include <cstring>

#include "yarbo/base.h"
#include "yarbo/basearray.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/noise_interface.h"
#include "yarbo/result.h"

namespace yarbo {

Result<void> InitNoiseData(Bool compatibilityMode, Int width, UInt32 noiseDataMode, Int rowPitch,
                           const NoiseLayerSet& layers, const FbmTableSet& fbmTables, void* texels);

class NoiseTextureFill
{
public:
  NoiseTextureFill(Bool compatibilityMode, Int width, UInt32 noiseDataMode, Int rowPitch, void* texels);
  ~NoiseTextureFill();
  NoiseTextureFill(const NoiseTextureFill&) = delete;
  NoiseTextureFill& operator=(const NoiseTextureFill&) = delete;

  // Argument checks; none writes.
  Result<void> CheckFrame() const;
  Result<void> CheckLayer(Int layerIndex, Int permutationTablePower) const;
  Result<void> CheckFbmTable(Int slot) const;

  // Steps 1 to 4: the noise object, its fbm record and the built-in fbm table. For
  // `r18_compatibility` also the table arrays for the largest power of its layers (-1: none),
  // so that no later step can fail, and then steps 6 and 7 at once: row 0 is written first, so
  // that layer 0 finds its lines in the cache.
  Result<void> Begin(Int largestPower);
  // Step 5 for one layer, into the next free group of four rows.
  Result<void> AddLayer(UInt32 seed, Int permutationTablePower);
  // Steps 6 and 7 (unless `Begin` has made them): row 0 channels z (built-in fbm table) and w
  // (cell permutation).
  void FinishRowZero();
  // Step 8 for one fbm table.
  void AddFbmTable(Float32 lacunarity, Float32 fractalIncrement, Int slot);

private:
  Result<void> CheckRow(Int row, Int texelCount) const;
  Result<void> AddHostLayer(UInt32 seed, Int permutationTablePower);
  void AddR18Layer(UInt32 seed, Int permutationTablePower);
  void WriteRowZero();
  char* RowStart(Int row) const;
  // The x and y channels of a texel whose permutation entry is `entry`, followed by `next`.
  UInt PermutationPair(UInt16 entry, UInt16 next) const;
  // Whole rows in tiles of n texels: whole texels, or entries from channel `channel` on.
  void WriteVectorRow(Int row, const Vector4f32* vectors, Int n);
  template <typename Entry> void WriteChannelRow(Int row, Int channel, const Entry* entries, Int n);
  void WritePermutationTile(char* rowStart, Int firstTexel, const UInt16* perm, Int n);
  static void WriteVectorTile(char* rowStart, Int firstTexel, const Vector4f32* vectors, Int n);
  // Channel `channel` of texel `texel` of the row at `rowStart`.
  static void PutChannel(char* rowStart, Int texel, Int channel, UInt32 value)
  {
    std::memcpy(rowStart + texel * 16 + channel * 4, &value, sizeof(value));
  }
  static void PutChannel(char* rowStart, Int texel, Int channel, Float32 value)
  {
    std::memcpy(rowStart + texel * 16 + channel * 4, &value, sizeof(value));
  }

  const Bool _compatibilityMode;
  const Int _width;
  const Bool _integerEntries;
  const Int _rowPitch;
  char* const _texels;
  Float32 _invWidth = 0.0f;
  Int _layerCount = 0;
  NoiseObject* _noise = nullptr;
  FbmRecord* _fbm = nullptr;
  BaseArray<Float32> _fbmTable;
  BaseArray<UInt16> _perm;
  BaseArray<Vector4f32> _gradients;
  BaseArray<Float32> _random;
  BaseArray<UInt> _permutationPairs;
};

// Layers and FbmTables: ranges (begin/end) of entries with the members of `NoiseLayerEntry`
// and `FbmTableEntry`, in the sets' iteration order.
template <typename Layers, typename FbmTables>
Result<void> RunNoiseTextureFill(Bool compatibilityMode, Int width, UInt32 noiseDataMode, Int rowPitch,
                                 const Layers& layers, const FbmTables& fbmTables, void* texels)
{
  NoiseTextureFill fill(compatibilityMode, width, noiseDataMode, rowPitch, texels);
  if (Result<void> r = fill.CheckFrame(); !r.IsOk())
    return r;
  Int layerIndex = 0;
  Int largestPower = -1;
  for (const auto& layer : layers)
  {
    if (Result<void> r = fill.CheckLayer(layerIndex++, layer._permutationTablePower); !r.IsOk())
      return r;
    largestPower = layer._permutationTablePower > largestPower ? layer._permutationTablePower : largestPower;
  }
  for (const auto& table : fbmTables)
    if (Result<void> r = fill.CheckFbmTable(table._slot); !r.IsOk())
      return r;
  if (Result<void> r = fill.Begin(largestPower); !r.IsOk())
    return r;
  for (const auto& layer : layers)
    if (Result<void> r = fill.AddLayer(layer._seed, layer._permutationTablePower); !r.IsOk())
      return r;
  fill.FinishRowZero();
  for (const auto& table : fbmTables)
    fill.AddFbmTable(table._lacunarity, table._fractalIncrement, table._slot);
  return Ok();
}

} // namespace yarbo
