/*
 * Exercises data type records mostly through their operation tables and DataTypeLibInterface: look
 * a type up, copy or move values with it, then destroy them. Count words read before and after
 * show whether a copy took a reference and whether destruction gave it back, and live-block counts
 * show leaks. The tests do not depend on each other's order, but they share the thread's current
 * error, which can keep an object alive and is therefore cleared around the counts it would
 * disturb. The last test fills a named tuple holder through a creator steered by two globals.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/memory/allocator.h"
#include "host/registry/datatypes.h"
#include "host/text/text.h"
#include "tests/host_objects/test_classes.h"
#include "tests/support/value_type_checker.h"
#include "yarbo/owned_id.h"
#include "yarbo/pixelformat.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/text_interface.h"

namespace yarbo::testing {
namespace {

// The block must be a non-null counted allocation. Dividing by kCountUnit gives the number of
// references.
Int CountOf(const void* block)
{
  return LoadCountWord(block) / kCountUnit;
}

// The operation writes its text through the first argument. The value may be null for a class
// reference, which then prints "nullptr".
std::string TextOf(DataType type, const void* value)
{
  String text;
  type->_operations._toString(&text, type, value, nullptr);
  return host::ToUtf8(text);
}

struct PrimaryCase
{
  Id id;
  Int size;
  const char* typeName;
};

// The three pointer-like types are listed with 8 bytes, so the table describes a 64-bit build.
constexpr PrimaryCase kPrimaries[] = {
  {kInt32TypeId, 4, "yarbo::Int32"},
  {kUInt32TypeId, 4, "yarbo::UInt32"},
  {kInt64TypeId, 8, "yarbo::Int"},
  {kUInt64TypeId, 8, "yarbo::UInt"},
  {kFloat32TypeId, 4, "yarbo::Float32"},
  {kFloat64TypeId, 8, "yarbo::Float64"},
  {kBoolTypeId, 1, "yarbo::Bool"},
  {kIdTypeId, 16, "yarbo::Id"},
  {kDataTypeTypeId, 8, "yarbo::DataType"},
  {kClassReferenceTypeId, 8, "yarbo::ClassReference"},
  {kComponentDescriptorTypeId, 8, "yarbo::ComponentDescriptor"},
};

TEST(DataTypeTest, TheHostTypesArePermanentRecordsFoundByIdentifier)
{
  for (const PrimaryCase& c : kPrimaries)
  {
    SCOPED_TRACE(std::string(c.id.GetView()));
    const DataType type = DataTypeLibInterface::PrivateGetPrimaryDataTypeType(c.id);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->_id, c.id);
    EXPECT_EQ(type->_size, c.size);
    EXPECT_EQ(std::string(type->_typeName), c.typeName);
    EXPECT_TRUE(IsPermanent(type));
    EXPECT_NE(type->_valueKind & VALUEKIND_GLOBALLY_REFERENCED, 0u);
    // Releasing a permanent record must leave it permanent, so a caller may release a type without
    // knowing whether it is counted.
    DataTypeLibInterface::ReleaseDataType(type);
    EXPECT_TRUE(IsPermanent(type));
  }
  // An unknown identifier gives null, not an error or a default type.
  EXPECT_EQ(DataTypeLibInterface::PrivateGetPrimaryDataTypeType(MakeId("int128")), nullptr);
  EXPECT_EQ(DataTypeLibInterface::GetClassReferenceType()->_id, kClassReferenceTypeId);
  EXPECT_EQ(DataTypeLibInterface::GetComponentDescriptorType()->_id, kComponentDescriptorTypeId);
  EXPECT_EQ(DataTypeLibInterface::GetDataTypeType()->_id, kDataTypeTypeId);
}

TEST(DataTypeTest, AClassReferenceHoldsAReferenceToItsClass)
{
  const ComponentDefinition component = MakeComponent("test.datatype.component", 8, 8);
  ClassObject* cls = BuildClass("test.datatype.class", {&component});
  ASSERT_NE(cls, nullptr);
  const DataType type = DataTypeLibInterface::GetClassReferenceType();
  EXPECT_EQ(type->_size, Int(sizeof(void*)));
  // Copying must add a reference to the class, so a plain byte copy would be wrong and the flag
  // must be absent.
  EXPECT_EQ(type->_valueKind & VALUEKIND_TRIVIALLY_COPYABLE, 0u);
  // Later counts are compared with this one, so the test does not depend on how many references
  // building the class leaves.
  const Int before = CountOf(cls);
  const ClassObject* value = nullptr;
  type->_operations._construct(type, &value, 0, 1);
  ASSERT_TRUE(DataTypeLibInterface::CopyValue(type, &value, &cls).IsOk());
  EXPECT_EQ(value, cls);
  EXPECT_EQ(CountOf(cls), before + 1);
  EXPECT_EQ(TextOf(type, &value), "test.datatype.class");
  EXPECT_EQ(TextOf(type, nullptr), "nullptr");

  // A heap value: clone, then delete.
  void* held = nullptr;
  // Heap-value operations take the address of a location that holds a pointer to the value. Here
  // source is such a location pointing at value, and held is the one that the clone fills.
  void* const source = &value;
  Result<void> r;
  type->_operations._cloneHeapValue(&r, type, &held, &source);
  ASSERT_TRUE(r.IsOk());
  // One reference belongs to value and one to the clone. Deleting the clone takes the count back
  // to before + 1 and sets its location to null.
  EXPECT_EQ(CountOf(cls), before + 2);
  EXPECT_TRUE(type->_operations._isEqualHeapValue(type, &held, &source));
  type->_operations._deleteHeapValue(type, &held);
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(CountOf(cls), before + 1);

  DataTypeLibInterface::DestroyValue(type, &value);
  EXPECT_EQ(value, nullptr);
  // With value destroyed, the references from before the copy remain, and ReleaseClass below gives
  // up the test's own.
  EXPECT_EQ(CountOf(cls), before);
  EXPECT_TRUE(
    DataTypeLibInterface::CopyValue(nullptr, &value, &cls).GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  ReleaseClass(cls);
}

TEST(DataTypeTest, AComponentDescriptorIsATriviallyCopyablePointer)
{
  const ComponentDefinition component = MakeComponent("test.datatype.described", 8, 8);
  const DataType type = DataTypeLibInterface::GetComponentDescriptorType();
  const UInt trivial =
    VALUEKIND_TRIVIALLY_CONSTRUCTIBLE | VALUEKIND_TRIVIALLY_DESTRUCTIBLE | VALUEKIND_TRIVIALLY_COPYABLE;
  // Masks the kind first, because other bits may be set as well. A descriptor is a bare pointer:
  // copying it takes no reference, so the component must outlive it.
  EXPECT_EQ(type->_valueKind & trivial, trivial);
  const ComponentDefinition* value = nullptr;
  const ComponentDefinition* source = &component;
  ASSERT_TRUE(DataTypeLibInterface::CopyValue(type, &value, &source).IsOk());
  EXPECT_EQ(value, &component);
  EXPECT_EQ(TextOf(type, &value), "test.datatype.described");
}

TEST(DataTypeTest, AnIdCopyHoldsAReferenceToOwnedCharacters)
{
  // CopyId puts the characters into a counted block. The copy below raises its count from 1 to 2,
  // destroying the copy returns it to 1, and ReleaseId gives up the last reference.
  Result<Id> owned = CopyId(MakeId("test.datatype.owned"), YARBO_HERE);
  ASSERT_TRUE(owned.IsOk());
  const DataType type = DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kIdTypeId);
  Id value{};
  ASSERT_TRUE(DataTypeLibInterface::CopyValue(type, &value, &owned.GetValue()).IsOk());
  EXPECT_EQ(CountOf(owned.GetValue()._chars), 2);
  EXPECT_EQ(TextOf(type, &value), "test.datatype.owned");
  DataTypeLibInterface::DestroyValue(type, &value);
  EXPECT_EQ(CountOf(owned.GetValue()._chars), 1);
  ReleaseId(owned.GetValue());
}

struct MoveCase
{
  const char* what;
  Int destination, source; // indices into the array
  Int32 expected[6];
};

// Moving three values within one array of 0..5 behaves like memmove.
constexpr MoveCase kMoves[] = {
  {"destination above the source", 2, 0, {0, 0, 0, 1, 2, 5}},
  {"destination below the source", 0, 2, {2, 3, 4, 0, 0, 5}},
  {"the same place", 1, 1, {0, 1, 2, 3, 4, 5}},
};

TEST(DataTypeTest, MoveFromOverlappingRangesMovesLikeMemmove)
{
  const DataType type = DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kInt32TypeId);
  for (const MoveCase& c : kMoves)
  {
    SCOPED_TRACE(c.what);
    Int32 values[6] = {0, 1, 2, 3, 4, 5};
    // Moves 3 values, 4 bytes apart on both sides. From index 0 to 2, the values 0, 1, 2 land in 2
    // to 4; copying upwards from the front would overwrite element 2 before reading it. Unlike
    // plain memmove, source slots outside the destination end as 0: indexes 0 and 1 here, 3 and 4
    // in the second case. Moving onto the same place changes nothing.
    type->_operations._moveFrom(type, values + c.destination, 4, values + c.source, 4, 3);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(values[i], c.expected[i]) << i;
  }
}

// A row of the shared checker's heap-value owners, which reads only these fields.
ValueTypeCase HeapValueOwnerCase(const char* id, void (*makeSample)(void*, Int),
                                 void (*expectCopied)(const void*, const void*))
{
  ValueTypeCase row{};
  row._name = id;
  row._id = id;
  row._makeSample = makeSample;
  row._expectCopied = expectCopied;
  return row;
}

// A value that owns nothing and one that owns a host block (the text of a `CString`), so that a
// value released twice, too early or never shows in the count words and the live-block count.
const ValueTypeCase kHeapValueOwnerCases[] = {
  HeapValueOwnerCase(
    "int32", [](void* value, Int sample) { *static_cast<Int32*>(value) = static_cast<Int32>(100 + sample); },
    [](const void* copy, const void* source) {
      EXPECT_EQ(*static_cast<const Int32*>(copy), *static_cast<const Int32*>(source));
    }),
  HeapValueOwnerCase(
    "net.yarbo.datatype.cstring",
    [](void* value, Int sample) {
      // The sample number goes into the text, so different samples have different contents and a
      // mixed-up value shows in the comparison.
      const std::string text = "sample " + std::to_string(sample);
      Result<CString> made = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
      ASSERT_TRUE(made.IsOk());
      *static_cast<CString*>(value) = made.GetValue();
    },
    [](const void* copy, const void* source) {
      EXPECT_EQ(static_cast<const CString*>(copy)->GetView(), static_cast<const CString*>(source)->GetView());
    }),
};

TEST(DataTypeTest, AHeapValueHeldByTwoLocationsIsReleasedOncePerLocation)
{
  for (const ValueTypeCase& row : kHeapValueOwnerCases)
  {
    SCOPED_TRACE(row._name);
    const DataType type = FindRegisteredType(row._id);
    // The shared checker needs a real type, so a missing registration stops the test here.
    ASSERT_NE(type, nullptr);
    CheckHeapValueOwners(type, row);
  }
}

} // namespace
} // namespace yarbo::testing

namespace yarbo::testing {
namespace {

TEST(ReferenceDataTypesTest, CopiesOfCStringAndPixelFormatReferencesShareTheirObject)
{
  const DataType text = DataTypeLibInterface::GetCStringType();
  const DataType format = DataTypeLibInterface::GetReferenceType(kPixelFormatInterfaceId);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(text->_id, kCStringTypeId);
  EXPECT_EQ(format->_id, kPixelFormatInterfaceId);
  EXPECT_EQ(DataTypeLibInterface::GetReferenceType(MakeId("net.yarbo.interface.unknown")), nullptr);

  // An error an earlier test left current is released below: it must not count as freed here.
  SystemInterface::SetCurrentError(Error());
  const Int before = host::GetLiveBlockCount();
  {
    Result<CString> made = CStringInterface::Create("albedo", 6, YARBO_HERE);
    ASSERT_TRUE(made.IsOk());
    CString a = made.GetValue(), b;
    // Drops the result's own reference to the text. Otherwise the count below would be 3 instead
    // of the 2 held by a and b.
    made = Result<CString>(CString());
    ASSERT_TRUE(DataTypeLibInterface::CopyValue(text, &b, &a).IsOk());
    EXPECT_EQ(b.GetData(), a.GetData());
    EXPECT_EQ(CountOf(a.GetData()), 2);
    EXPECT_EQ(TextOf(text, &b), "albedo");

    PixelFormat p(MakeError(HostError::IllegalArgument, YARBO_HERE)), q;
    // The new error may also be the thread's current one. Clearing that leaves p as its only
    // holder, so the copy into q brings the count to exactly 2.
    SystemInterface::SetCurrentError(Error());
    ASSERT_TRUE(DataTypeLibInterface::CopyValue(format, &q, &p).IsOk());
    EXPECT_EQ(q.Get(), p.Get());
    EXPECT_EQ(CountOf(p.Get()), 2);
    DataTypeLibInterface::DestroyValue(format, &q);
    EXPECT_TRUE(q.IsNull());
    EXPECT_EQ(CountOf(p.Get()), 1);
  }
  // The variables above went out of scope at the closing brace, so the count must be back where it
  // was before the block.
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

// The creator is a plain function without state of its own, so the test controls and observes it
// through these globals and sets both before the first call.
int g_tupleCalls = 0;
Bool g_tupleFails = false;

Result<void> TupleCreator(DataType* pair)
{
  // Counted before the failure check, so failed attempts are included in the total.
  ++g_tupleCalls;
  if (g_tupleFails)
    return MakeError(HostError::IllegalArgument, YARBO_HERE);
  pair[0] = DataTypeLibInterface::GetCStringType();
  pair[1] = nullptr;
  return Ok();
}

TEST(NamedTupleMembersTest, AHolderIsFilledOnceAndAFailedCreationIsRetried)
{
  NamedTupleHolder holder{};
  const ExportRecord exported{};
  g_tupleCalls = 0;
  g_tupleFails = true;
  EXPECT_TRUE(DataTypeLibInterface::PrivateGetNamedTupleMembers(exported, holder, TupleCreator)
                .GetError()
                .Is(MakeId("net.yarbo.error.illegalargument")));
  // A failed creation must leave the holder incomplete and its types unset; a holder marked
  // complete here would never be filled.
  EXPECT_NE(holder._state, kNamedTupleComplete);
  EXPECT_EQ(holder._types[0], nullptr);
  g_tupleFails = false;
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(DataTypeLibInterface::PrivateGetNamedTupleMembers(exported, holder, TupleCreator).IsOk());
  // The failed call and the first successful one make 2. The second pass of the loop is answered
  // from the holder without calling the creator.
  EXPECT_EQ(g_tupleCalls, 2) << "a complete holder is not filled again";
  EXPECT_EQ(holder._state, kNamedTupleComplete);
  EXPECT_EQ(holder._types[0], DataTypeLibInterface::GetCStringType());
  EXPECT_EQ(holder._types[1], nullptr);
  SystemInterface::SetCurrentError(Error());
}

} // namespace
} // namespace yarbo::testing
