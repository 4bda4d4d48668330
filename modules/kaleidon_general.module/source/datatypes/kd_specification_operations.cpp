/*
 * Builds the operation tables through which the host handles two specification types as untyped
 * values: making, destroying, moving, copying, comparing, hashing and printing them. The free
 * functions work on the part both types share, `SpecificationTraits` adds `_programFactoryValue`
 * for the program-factory type, and `SpecificationOperations` wraps both in the signatures the
 * tables need. The byte array's ownership is managed by hand: its bytes lie either inside the
 * object or in a heap block that passes from one value to another on a move.
 */
#include "kd_specification_operations.h"

#include <cstring>
#include <utility>

#include "kd_array_forms.h"
#include "kd_crc32c.h"
#include "yarbo/cpu_features.h"
#include "yarbo/kaleidon_specification.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// Runs on raw memory, so nothing here may read or release an old value.
void ConstructSpecification(KaleidonSpecification& value)
{
  value._flags = static_cast<UInt32>(KALEIDON_SPECIFICATION_INIT_FLAGS::NONE);
  value._drawPassTypeHash = 0;
  value._shadingLanguageId = 0;
  value._shadingLanguageVersion = 0;
  value._kaleidonTypeId = 0;
  value._kaleidonSubtypeId = 0;
  value._kaleidonVersion = 0;
  value._stageFlagsOffset = -1;
  value._transientOffsetA = -1;
  value._transientOffsetB = -1;
  value._transientValue = 0;
  value._transientMap.MakeEmpty();
  value._transientMap._loadFactor = TransientHashMap::kLoadFactor;
  value._data.MakeEmpty();
}

void DestroySpecification(KaleidonSpecification& value)
{
  // The block is freed while its pointer is still known, because `MakeEmpty` does not release it.
  // Inline bytes are part of the object and must not reach `Free`.
  if (value._data._capacity > 0 && !value._data.IsInline())
    SystemInterface::Free(value._data._data);
  value._data.MakeEmpty();
  value._transientMap.Clear();
}

// `d` takes `s`'s members, map and bytes; `s` is left with an empty map and empty bytes.
void Transfer(KaleidonSpecification& d, KaleidonSpecification& s)
{
  d._flags = s._flags;
  d._drawPassTypeHash = s._drawPassTypeHash;
  d._shadingLanguageId = s._shadingLanguageId;
  d._shadingLanguageVersion = s._shadingLanguageVersion;
  d._kaleidonTypeId = s._kaleidonTypeId;
  d._kaleidonSubtypeId = s._kaleidonSubtypeId;
  d._kaleidonVersion = s._kaleidonVersion;
  d._stageFlagsOffset = s._stageFlagsOffset;
  d._transientValue = s._transientValue;
  // The two transient offsets are not carried over: `d` starts at -1 and `s` keeps its own.
  d._transientOffsetA = -1;
  d._transientOffsetB = -1;

  // Saved before the map is emptied, so that `s` gets its own load factor back, while `d` takes
  // the standard one.
  const Float32 sourceLoadFactor = s._transientMap._loadFactor;
  d._transientMap = s._transientMap;
  d._transientMap._loadFactor = TransientHashMap::kLoadFactor;
  s._transientMap.MakeEmpty();
  s._transientMap._loadFactor = sourceLoadFactor;

  d._data._count = s._data._count;
  d._data._capacity = s._data._capacity;
  // A source with capacity 0 makes `d` empty, whatever count was copied just above.
  if (s._data._capacity == 0)
    d._data.MakeEmpty();
  else if (s._data.IsInline())
  {
    // An inline pointer refers to the source object itself, so it is aimed at `d`'s own buffer.
    // Copying the pointer would leave it dangling once `s` is gone.
    d._data._data = d._data._buffer;
    std::memcpy(d._data._buffer, s._data._buffer, BufferedByteArray::kInlineCapacity);
  }
  else
    d._data._data = s._data._data;
  // From here only `d` refers to a heap block, so destroying `s` later does not free it a second
  // time.
  s._data.MakeEmpty();
}

// Only the bytes count: two values that differ in flags, type ids, transient map or
// `_programFactoryValue` are still equal. The test for 0 keeps `memcmp` away from the pointers of
// empty arrays.
Bool HaveEqualBytes(const KaleidonSpecification& a, const KaleidonSpecification& b)
{
  const Int n = a._data._count;
  return n == b._data._count && (n == 0 || std::memcmp(a._data._data, b._data._data, static_cast<std::size_t>(n)) == 0);
}

// Reads the same bytes as `HaveEqualBytes`, so equal values get equal hashes. A member added to
// one must be considered for the other.
UInt32 HashOf(const KaleidonSpecification& value)
{
  return Crc32c(value._data._data, value._data._count, g_cpuSupportsSse42);
}

template <typename T> struct SpecificationTraits
{
  using Value = T;
  static constexpr Bool kProgramFactory = std::is_same_v<Value, KaleidonProgramFactorySpecification>;

  static void Construct(Value& value)
  {
    ConstructSpecification(value);
    if constexpr (kProgramFactory)
      value._programFactoryValue = 0;
  }
  static void Destroy(Value& value) { DestroySpecification(value); }
  static void MoveConstruct(Value& d, Value& s)
  {
    Transfer(d, s);
    if constexpr (kProgramFactory)
      d._programFactoryValue = s._programFactoryValue;
  }
  // `d` and `s` must be distinct, since destroying `d` first would lose the value;
  // `ArrayForms::MoveOne` skips equal addresses.
  static void MoveAssign(Value& d, Value& s)
  {
    Destroy(d);
    MoveConstruct(d, s);
  }
  static Result<void> Copy(Value& d, const Value& s) { return d.CopyFrom(s); }
  static Bool IsEqual(const Value& a, const Value& b) { return HaveEqualBytes(a, b); }
};

template <typename Value> struct SpecificationOperations
{
  using Traits = SpecificationTraits<Value>;

  static String* ToString(String* result, DataType, const void* value, const void* formatOptions)
  {
    *result = value ? static_cast<const Value*>(value)->ToString(formatOptions) : ConstString("nullptr");
    return result;
  }
  static Bool IsEqual(DataType, const void* a, const void* b, Int32)
  {
    return Traits::IsEqual(*static_cast<const Value*>(a), *static_cast<const Value*>(b));
  }
  static UInt GetHashCode(DataType, const void* value) { return HashOf(*static_cast<const Value*>(value)); }
  static UniqueHash* GetUniqueHashCode(UniqueHash* result, DataType, const void* value)
  {
    *result = UniqueHash{HashOf(*static_cast<const Value*>(value)), 0};
    return result;
  }
  static Result<void>* DescribeIO(Result<void>* result, DataType, void* describer)
  {
    *result = KaleidonSpecification::DescribeIO(describer);
    return result;
  }

  static constexpr DataTypeOperations kOperations =
    MakeValueTypeOperations<Traits>({ArrayForms<Traits>::Destruct, ToString, IsEqual, GetHashCode, GetUniqueHashCode,
                                     DescribeIO, HeapValueOperations<Traits>::IsEqualHeapValue});
};

} // namespace

// `constinit` guarantees that both tables are filled before any dynamic initialisation, so static
// initialisers in other sources can use them in any order.
constinit const DataTypeOperations kKaleidonSpecificationOperations =
  SpecificationOperations<KaleidonSpecification>::kOperations;
constinit const DataTypeOperations kKaleidonProgramFactorySpecificationOperations =
  SpecificationOperations<KaleidonProgramFactorySpecification>::kOperations;

} // namespace yarbo
