// `KaleidonSpecification` and `KaleidonProgramFactorySpecification`: what a drawing program or
// shader set is made for. Two values are equal, and hash alike, exactly when their byte arrays
// `_data` hold the same bytes; every other member rides along. The transient members are left
// alone by copies, comparisons and descriptions and are carried by moves.
//
// The host handles values through the types' data-type records ("net.yarbo.kaleidon.
// kaleidonspecification", "net.yarbo.kaleidon.kaleidonprogramfactoryspecification"); the
// operations here are the ones those records share with the family's code.
#pragma once

#include "yarbo/base.h"
#include "yarbo/buffered_byte_array.h"
#include "yarbo/result.h"
#include "yarbo/text.h"

namespace yarbo {

// Which parts of a specification are set (32-bit flags; `_flags` holds them as a UInt32).
enum class KALEIDON_SPECIFICATION_INIT_FLAGS : UInt32
{
  NONE = 0,
  AVAILABLE_RESOURCES = 1,
  DRAWPASS = 2,
  SHADING_LANGUAGE_ID = 4,
  KALEIDON_TYPE_ID = 8,
  SHADER_STAGE_FLAGS = 16,
  SHADER_VERISON_NUMBER = 32,
  VERTEX_OUTPUT_STAGE = 64,
};

// The state of the host's chained hash map, kept for transient use: a power-of-two bucket table
// (none until the first insertion; the mask is -1 while there is none), the list of used
// buckets and the counts. Nodes need no destruction: clearing frees each as plain memory.
struct TransientHashMap
{
  struct Node
  {
    Node* _next; // the next node of the same bucket
  };
  static constexpr Float32 kLoadFactor = 0.65f;

  Node** _table;
  Int _mask;
  Node*** _usedBuckets; // the used buckets' slots in the table, in order of first use
  Int _usedCount;
  Int _count;
  Float32 _loadFactor;

  // Empty without a table; the load factor stays.
  void MakeEmpty()
  {
    _table = nullptr;
    _mask = -1;
    _usedBuckets = nullptr;
    _usedCount = 0;
    _count = 0;
  }
  // Frees every node, the table and the list of used buckets; leaves the map without a table.
  void Clear();
};

struct KaleidonSpecification
{
  UInt32 _flags;
  UInt _drawPassTypeHash;
  UInt _shadingLanguageId;
  UInt32 _shadingLanguageVersion;
  UInt _kaleidonTypeId;
  UInt _kaleidonSubtypeId;
  UInt32 _kaleidonVersion;
  signed char _stageFlagsOffset;
  signed char _transientOffsetA;
  signed char _transientOffsetB;
  UInt _transientValue;
  TransientHashMap _transientMap;
  BufferedByteArray _data;

  // Copies the described members and the bytes of `_data` from `source`; the transient members
  // stay. Storage only grows: up to 24 bytes stay inline, more take one block of exactly the
  // count. Out of memory: an error, and this value is left exactly as it was. A copy onto
  // itself changes nothing.
  Result<void> CopyFrom(const KaleidonSpecification& source);
  // Reports the nine stored members to `describer` (a `Describer`); the first error ends it.
  static Result<void> DescribeIO(void* describer);
  // The flags text, ", data: " and two lower-case hexadecimal digits per byte, made in time and
  // memory linear in the bytes. Null (empty) only when the host is out of memory.
  String ToString(const void* formatOptions) const;
};

struct KaleidonProgramFactorySpecification : KaleidonSpecification
{
  UInt _programFactoryValue;
};

// The text of a flags value, through the host's `PrivateEnumToString`.
String KaleidonSpecificationInitFlagsToString(UInt32 flags, const void* formatOptions);
// The format-argument converter of a flags value: reads the 32-bit value at `argument`.
String FormatKaleidonSpecificationInitFlags(const void* argument);

} // namespace yarbo
