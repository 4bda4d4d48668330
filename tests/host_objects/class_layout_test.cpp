/*
 * Checks how a class places its components in its objects, and when it refuses one. Components are
 * added to an open class, and Finalize then fixes each offset and the object size, so offsets can
 * be asked for only afterwards and additions are possible only before. The tests either go through
 * BuildClass, which returns a finalized class, or call Alloc, AddComponent and Finalize themselves
 * to look at the states in between. Each test gives its classes back with ReleaseClass.
 */
#include <gtest/gtest.h>

#include "tests/host_objects/test_classes.h"

namespace yarbo::testing {
namespace {

struct LayoutCase
{
  // An alignment of 0 places like 1: in the row 3/1 then 8/0 the first component covers 16 to 19
  // and the second starts at 19 with no padding.
  Int firstSize, firstAlignment, secondSize, secondAlignment;
  // The object size is the end of the last component rounded up to 16. For 1/1 then 4/4 the first
  // ends at 17, the second moves up to 20 and ends at 24, and the object takes 32 bytes. A
  // component of size 0 still gets an offset, as in 2/2 then 0/1, where it is 18.
  Int secondOffset, objectSize;
};

// The first component always starts right after the header; the second at its alignment.
constexpr LayoutCase kLayouts[] = {
  {8, 8, 8, 8, 24, 32}, {1, 1, 4, 4, 20, 32}, {1, 1, 16, 16, 32, 48},   {4, 4, 1, 1, 20, 32}, {24, 8, 2, 2, 40, 48},
  {0, 1, 8, 8, 16, 32}, {3, 1, 8, 0, 19, 32}, {16, 16, 16, 16, 32, 48}, {5, 1, 4, 4, 24, 32}, {2, 2, 0, 1, 18, 32},
};

TEST(ClassLayoutTest, FirstComponentAtTheFirstOffsetAndEachFollowingOneAtItsAlignment)
{
  for (const LayoutCase& c : kLayouts)
  {
    SCOPED_TRACE(::testing::Message() << c.firstSize << "/" << c.firstAlignment << " then " << c.secondSize << "/"
                                      << c.secondAlignment);
    const ComponentDefinition first = MakeComponent("test.layout.first", c.firstSize, c.firstAlignment);
    const ComponentDefinition second = MakeComponent("test.layout.second", c.secondSize, c.secondAlignment);
    ClassObject* cls = BuildClass("test.layout", {&first, &second});
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(ClassInterface::GetComponentOffset(cls, first), kFirstComponentOffset);
    EXPECT_EQ(ClassInterface::GetComponentOffset(cls, second), c.secondOffset);
    EXPECT_EQ(cls->_objectSize, c.objectSize);
    // Creating an object shows that the computed size also works for a real allocation, not just
    // as a number in the class.
    Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
    ASSERT_TRUE(object.IsOk());
    EXPECT_EQ(object.GetValue().Get()->_class, &cls->_head);
    // The object points to its class, so it is dropped before the class is released.
    object.GetValue().Reset();
    ReleaseClass(cls);
  }
}

// An offset of -1 covers two cases: the component is in the class but not placed yet, or it was
// never added. Callers have to test for it before using the result as an offset.
TEST(ClassLayoutTest, OffsetsAreUnknownBeforeFinalizeAndForForeignComponents)
{
  const ComponentDefinition part = MakeComponent("test.layout.part", 8, 8);
  const ComponentDefinition other = MakeComponent("test.layout.other", 8, 8);
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.layout.open"), 0);
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(ClassInterface::AddComponent(cls, part).IsOk());
  EXPECT_EQ(ClassInterface::GetComponentOffset(cls, part), -1);
  ASSERT_TRUE(ClassInterface::Finalize(cls).IsOk());
  EXPECT_EQ(ClassInterface::GetComponentOffset(cls, part), kFirstComponentOffset);
  EXPECT_EQ(ClassInterface::GetComponentOffset(cls, other), -1);
  ReleaseClass(cls);
}

struct BadComponentCase
{
  const char* what;
  Int size, alignment;
};

// Each row breaks one rule and keeps the other value acceptable, so a refusal can be tied to that
// rule.
constexpr BadComponentCase kBadComponents[] = {
  {"negative size", -1, 8},
  {"alignment above 16", 8, 32},
  {"alignment not a power of two", 8, 12},
};

TEST(ClassLayoutTest, ComponentsTheHostCannotPlaceAreRefusedAndTheClassStaysUsable)
{
  for (const BadComponentCase& c : kBadComponents)
  {
    SCOPED_TRACE(c.what);
    const ComponentDefinition bad = MakeComponent("test.layout.bad", c.size, c.alignment);
    const ComponentDefinition good = MakeComponent("test.layout.good", 8, 8);
    ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.layout.refusing"), 0);
    ASSERT_NE(cls, nullptr);
    Result<void> r = ClassInterface::AddComponent(cls, bad);
    EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
    EXPECT_TRUE(ClassInterface::AddComponent(cls, good).IsOk());
    EXPECT_TRUE(ClassInterface::Finalize(cls).IsOk());
    // The refused component took no space: the good one still lands at the first offset.
    EXPECT_EQ(ClassInterface::GetComponentOffset(cls, good), kFirstComponentOffset);
    ReleaseClass(cls);
  }
}

TEST(ClassLayoutTest, AComponentCannotBeAddedTwiceNorToAFinalizedClass)
{
  const ComponentDefinition part = MakeComponent("test.layout.twice", 8, 8);
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.layout.twice"), 0);
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(ClassInterface::AddComponent(cls, part).IsOk());
  EXPECT_TRUE(ClassInterface::AddComponent(cls, part).GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  // Using a class as its own source would add its components a second time, so it is refused like
  // any other duplicate.
  EXPECT_TRUE(ClassInterface::AddComponents(cls, cls).GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  ASSERT_TRUE(ClassInterface::Finalize(cls).IsOk());
  const ComponentDefinition late = MakeComponent("test.layout.late", 8, 8);
  EXPECT_TRUE(ClassInterface::AddComponent(cls, late).GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  // Finalize works once per class; a second call reports an error instead of placing the
  // components again.
  EXPECT_TRUE(ClassInterface::Finalize(cls).GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  EXPECT_TRUE(ClassInterface::AddComponent(nullptr, late).GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  EXPECT_TRUE(ClassInterface::Finalize(nullptr).GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  ReleaseClass(cls);
}

TEST(ClassLayoutTest, AddComponentsTakesEveryComponentOfTheSourceInOrder)
{
  const ComponentDefinition a = MakeComponent("test.layout.a", 4, 4);
  const ComponentDefinition b = MakeComponent("test.layout.b", 8, 8);
  const ComponentDefinition c = MakeComponent("test.layout.c", 2, 2);
  ClassObject* source = BuildClass("test.layout.source", {&a, &b});
  ASSERT_NE(source, nullptr);
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.layout.derived"), 0);
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(ClassInterface::AddComponents(cls, source).IsOk());
  ASSERT_TRUE(ClassInterface::AddComponent(cls, c).IsOk());
  // The source's components are now in the class: adding them again is refused.
  EXPECT_FALSE(ClassInterface::AddComponents(cls, source).IsOk());
  ASSERT_TRUE(ClassInterface::Finalize(cls).IsOk());
  // With the first offset at 16, a covers 16 to 20, b is aligned up from 20 to 24 and ends at 32,
  // and c follows directly at 32. The source's order is kept and the later addition comes last.
  EXPECT_EQ(ClassInterface::GetComponentOffset(cls, a), 16);
  EXPECT_EQ(ClassInterface::GetComponentOffset(cls, b), 24);
  EXPECT_EQ(ClassInterface::GetComponentOffset(cls, c), 32);
  ReleaseClass(cls);
  ReleaseClass(source);
}

} // namespace
} // namespace yarbo::testing
