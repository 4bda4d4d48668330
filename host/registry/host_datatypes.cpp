// The host's own data-type records.
#include <cstring>

#include "host/objects/classes.h"
#include "host/registry/datatype_operations.h"
#include "host/registry/datatypes.h"
#include "yarbo/id_reference.h"
#include "yarbo/pixelformat.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/string_conversion_interface.h"

namespace yarbo::host {
namespace {

// The first shift folds high bits into the low ones, the multiplication carries low bits upward,
// and the second shift folds the result again. Zero stays zero.
UInt MixBits(UInt h)
{
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

// Uses only `<`, so a type needs no other operator. Values without an order, such as a NaN and a
// number, give 0.
template <typename T> Int32 CompareValues(const T& a, const T& b)
{
  return a < b ? -1 : b < a ? 1 : 0;
}

// Plain values: copies are assignments, nothing is owned.
template <typename T> struct PlainTraits
{
  using Value = T;
  static void Copy(Value& destination, const Value& source) { destination = source; }
  static void Destroy(Value&) {}
  static Bool IsEqual(const Value& a, const Value& b) { return a == b; }
  static Int32 Compare(const Value& a, const Value& b) { return CompareValues(a, b); }
  // The value's bytes go into a zeroed word, so narrow types hash with the remaining bytes at
  // zero. A value must not be larger than `UInt`; traits with other values hide this function with
  // their own.
  static UInt Hash(const Value& value)
  {
    UInt bits = 0;
    std::memcpy(&bits, &value, sizeof(Value));
    return MixBits(bits);
  }
  // Numbers are widened to one type per category: a `signed char` of 65 is formatted as the `Int`
  // 65, not as a character. `Bool` has to come first, since it would otherwise fall through to the
  // unsigned case and be formatted as a number.
  static String ToString(const Value& value)
  {
    if constexpr (std::is_same_v<T, Bool>)
      return value ? ConstString("true") : ConstString("false");
    else if constexpr (std::is_floating_point_v<T>)
      return Format("@", {static_cast<Float64>(value)});
    else if constexpr (std::is_signed_v<T>)
      return Format("@", {static_cast<Int>(value)});
    else
      return Format("@", {static_cast<UInt>(value)});
  }
};

// Pointers whose text is the identifier of what they point to.
template <typename T, typename Base> struct PointerTraits : PlainTraits<T>
{
  // Compares addresses as integers, because `<` on pointers to unrelated objects has no specified
  // result. The order means nothing beyond the running process.
  static Int32 Compare(const T& a, const T& b)
  {
    return CompareValues(reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b));
  }
  static UInt Hash(const T& value) { return MixBits(reinterpret_cast<std::uintptr_t>(value)); }
  // `Base` is the traits class that derives from this one and supplies `IdOf`. A null pointer is
  // formatted as the empty identifier.
  static String ToString(const T& value) { return Format("@", {Base::IdOf(value)}); }
};

// Functions declared here hide the inherited ones of the same name. There is no virtual call:
// `HostTypeOperations` names the traits class directly, so the derived function is the one found.
struct ClassReferenceTraits : PointerTraits<const ClassObject*, ClassReferenceTraits>
{
  static Id IdOf(const ClassObject* cls) { return cls ? cls->_head._id : Id{}; }
  // The new reference is taken before the old one is released. If both are the same class and this
  // holds its last reference, the reverse order would release the class while it is still being
  // assigned.
  static void Copy(Value& destination, const Value& source)
  {
    AddReference(source);
    ReleaseClass(std::exchange(destination, source));
  }
  static void Destroy(Value& value) { ReleaseClass(std::exchange(value, nullptr)); }
};

// Inherits the plain `Copy` and `Destroy`: a value holds no reference, so the component has to
// outlive it.
struct ComponentDescriptorTraits : PointerTraits<const ComponentDefinition*, ComponentDescriptorTraits>
{
  static Id IdOf(const ComponentDefinition* component) { return component ? component->_id : Id{}; }
};

// Equality is inherited and compares pointers, so two records with the same identifier are
// different values here, although `InsertEntry` accepts either for the other.
struct DataTypeTraits : PointerTraits<DataType, DataTypeTraits>
{
  static Id IdOf(DataType type) { return type ? type->_id : Id{}; }
  // Acquires before releasing, so that assigning a type to itself can't drop its count in between.
  static void Copy(Value& destination, const Value& source)
  {
    AcquireDataType(source);
    ReleaseDataType(std::exchange(destination, source));
  }
  static void Destroy(Value& value) { ReleaseDataType(std::exchange(value, nullptr)); }
};

struct IdTraits : PlainTraits<Id>
{
  // The reference is added first for the same reason as with classes: source and destination may
  // share their characters.
  static void Copy(Value& destination, const Value& source)
  {
    AddIdReference(source);
    ReleaseIdReference(std::exchange(destination, source));
  }
  static void Destroy(Value& value) { ReleaseIdReference(std::exchange(value, Id{})); }
  // Orders by the characters, not by the word that `Hash` uses.
  static Int32 Compare(const Value& a, const Value& b) { return CompareValues(a.GetView(), b.GetView()); }
  static UInt Hash(const Value& value) { return MixBits(value.GetComparableWord()); }
  static String ToString(const Value& value) { return Format("@", {value}); }
};

// `CString` references: copies share the text, equality and order are those of the characters.
struct CStringTraits : PlainTraits<CString>
{
  static void Copy(Value& destination, const Value& source) { destination = source; }
  // Hides the empty `Destroy` of `PlainTraits`, which would leave the text's reference held.
  static void Destroy(Value& value) { value.Reset(); }
  static Bool IsEqual(const Value& a, const Value& b) { return a.GetView() == b.GetView(); }
  static Int32 Compare(const Value& a, const Value& b) { return CompareValues(a.GetView(), b.GetView()); }
  // A polynomial over the characters: "ab" gives 97 * 31 + 98 = 3105 before mixing, and empty text
  // gives 0. The cast makes characters above 127 count the same whether `char` is signed or not;
  // overflow wraps.
  static UInt Hash(const Value& value)
  {
    UInt h = 0;
    for (const char c : value.GetView())
      h = h * 31 + static_cast<UChar>(c);
    return MixBits(h);
  }
  static String ToString(const Value& value) { return Format("@", {value}); }
};

// Strong references to host objects: copies share the object, equality is identity.
struct ObjectReferenceTraits : PlainTraits<ObjectRef>
{
  static void Copy(Value& destination, const Value& source) { destination = source; }
  static void Destroy(Value& value) { value.Reset(); }
  static Bool IsEqual(const Value& a, const Value& b) { return a.Get() == b.Get(); }
  // Ordering by address agrees with `IsEqual`: the result is 0 exactly when both refer to the same
  // object or both are null.
  static Int32 Compare(const Value& a, const Value& b)
  {
    return CompareValues(reinterpret_cast<std::uintptr_t>(a.Get()), reinterpret_cast<std::uintptr_t>(b.Get()));
  }
  static UInt Hash(const Value& value) { return MixBits(reinterpret_cast<std::uintptr_t>(value.Get())); }
  static String ToString(const Value& value) { return Format("@", {static_cast<const void*>(value.Get())}); }
};

// For values that can be zeroed, copied as bits and dropped without a call. Types that own a
// reference get only the constructible flag, because their copies and destruction must go through
// the operations.
constexpr UInt kTrivial =
  VALUEKIND_TRIVIALLY_CONSTRUCTIBLE | VALUEKIND_TRIVIALLY_DESTRUCTIBLE | VALUEKIND_TRIVIALLY_COPYABLE;

// The block starts with the permanent count and the record with the matching flag, so host records
// carry both marks from the start and need no later step to become permanent.
template <typename Traits>
constexpr StaticBlock<DataTypeRecord> MakeRecord(const Id& id, const char* typeName, UInt kind)
{
  using Value = typename Traits::Value;
  return {0,
          kPermanentCount,
          {id,
           sizeof(Value),
           alignof(Value),
           kind | VALUEKIND_GLOBALLY_REFERENCED,
           {},
           {},
           HostTypeOperations<Traits>::kOperations,
           typeName,
           nullptr}};
}

// The first three places are fixed: `GetClassReferenceType`, `GetComponentDescriptorType` and
// `GetDataTypeType` take them by index. The others are found by identifier, which must therefore
// be unique in the table. The order is also the one `GetHostDataTypeAt` shows.
StaticBlock<DataTypeRecord> g_records[] = {
  MakeRecord<ClassReferenceTraits>(kClassReferenceTypeId, "yarbo::ClassReference", VALUEKIND_TRIVIALLY_CONSTRUCTIBLE),
  MakeRecord<ComponentDescriptorTraits>(kComponentDescriptorTypeId, "yarbo::ComponentDescriptor", kTrivial),
  MakeRecord<DataTypeTraits>(kDataTypeTypeId, "yarbo::DataType", VALUEKIND_TRIVIALLY_CONSTRUCTIBLE),
  MakeRecord<IdTraits>(kIdTypeId, "yarbo::Id", VALUEKIND_TRIVIALLY_CONSTRUCTIBLE),
  MakeRecord<PlainTraits<Int32>>(kInt32TypeId, "yarbo::Int32", kTrivial),
  MakeRecord<PlainTraits<UInt32>>(kUInt32TypeId, "yarbo::UInt32", kTrivial),
  MakeRecord<PlainTraits<Int>>(kInt64TypeId, "yarbo::Int", kTrivial),
  MakeRecord<PlainTraits<UInt>>(kUInt64TypeId, "yarbo::UInt", kTrivial),
  MakeRecord<PlainTraits<Float32>>(kFloat32TypeId, "yarbo::Float32", kTrivial),
  MakeRecord<PlainTraits<Float64>>(kFloat64TypeId, "yarbo::Float64", kTrivial),
  MakeRecord<PlainTraits<Bool>>(kBoolTypeId, "yarbo::Bool", kTrivial),
  MakeRecord<PlainTraits<signed char>>(kCharTypeId, "yarbo::Char", kTrivial),
  MakeRecord<PlainTraits<UChar>>(kUCharTypeId, "yarbo::UChar", kTrivial),
  MakeRecord<CStringTraits>(kCStringTypeId, "yarbo::CString", VALUEKIND_TRIVIALLY_CONSTRUCTIBLE),
  MakeRecord<ObjectReferenceTraits>(kPixelFormatInterfaceId, "yarbo::PixelFormat", VALUEKIND_TRIVIALLY_CONSTRUCTIBLE),
};

// The interfaces whose references have a host type, named by the interface identifier.
constexpr const Id* kReferenceInterfaces[] = {&kPixelFormatInterfaceId};

constexpr Int kRecordCount = sizeof(g_records) / sizeof(g_records[0]);

} // namespace

DataType GetClassReferenceType()
{
  return &g_records[0]._value;
}

DataType GetComponentDescriptorType()
{
  return &g_records[1]._value;
}

DataType GetDataTypeType()
{
  return &g_records[2]._value;
}

// Searches the whole table, so it also finds types that aren't primaries, such as `kIdTypeId` or
// the pixel format reference.
DataType PrivateGetPrimaryDataTypeType(const Id& id)
{
  for (const StaticBlock<DataTypeRecord>& record : g_records)
    if (record._value._id == id)
      return &record._value;
  return nullptr;
}

DataType GetCStringType()
{
  return PrivateGetPrimaryDataTypeType(kCStringTypeId);
}

// The list is checked first so that identifiers of other types give null: `kInt32TypeId` is in the
// table but names no interface. A new reference type needs an entry both in `kReferenceInterfaces`
// and in `g_records`.
DataType GetReferenceType(const Id& interfaceId)
{
  for (const Id* id : kReferenceInterfaces)
    if (*id == interfaceId)
      return PrivateGetPrimaryDataTypeType(interfaceId);
  return nullptr;
}

Int GetHostDataTypeCount()
{
  return kRecordCount;
}

// With 15 records, index 14 is the last and 15 gives null.
DataType GetHostDataTypeAt(Int index)
{
  return index >= 0 && index < kRecordCount ? &g_records[index]._value : nullptr;
}

} // namespace yarbo::host
