/*
 * Follows objects through creation, copying, cloning and destruction by the events that component
 * callbacks log. The fixture's class has three components: the first and third log with their
 * numbers and the middle one stays silent, so both the order and the handling of a component
 * without logging can be seen. The event log is shared, so tests clear it just before the step
 * they look at. Objects made in a test are gone before TearDown drops the fixture's reference to
 * the class.
 */
#include <gtest/gtest.h>

#include "tests/host_objects/test_classes.h"

namespace yarbo::testing {
namespace {

using Log = std::vector<std::string>;

class ObjectLifecycleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    _class = BuildClass("test.lifecycle", {&_first, &_second, &_third});
    ASSERT_NE(_class, nullptr);
    Events().clear();
  }
  void TearDown() override { ReleaseClass(_class); }

  // Looks the offset up in _class, so it fits only objects of that class; the component's data
  // must have the layout of CounterData.
  CounterData& Data(const ObjectRef& object, const ComponentDefinition& component)
  {
    return *object.GetComponent<CounterData>(ClassInterface::GetComponentOffset(_class, component));
  }

  const ComponentDefinition _first = MakeCounterComponent("test.lifecycle.first", 1);
  // Has the size of CounterData so that Data can read it, yet logs nothing and keeps its memory
  // zeroed after creation.
  const ComponentDefinition _second = MakeComponent("test.lifecycle.second", sizeof(CounterData), 8);
  const ComponentDefinition _third = MakeCounterComponent("test.lifecycle.third", 3);
  ClassObject* _class = nullptr;
};

TEST_F(ObjectLifecycleTest, CreateConstructsZeroedDataInComponentOrderAndDestroyRunsInReverse)
{
  Result<ObjectRef> object = ClassInterface::Create(_class, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  EXPECT_EQ(Events(), (Log{"construct 1", "construct 3"}));
  // The 7 is written when a counter component is constructed; the second component's 0 below shows
  // memory that was cleared and then left alone.
  EXPECT_EQ(Data(object.GetValue(), _first)._constructed, 7);
  EXPECT_EQ(Data(object.GetValue(), _first)._value, 0);
  EXPECT_EQ(Data(object.GetValue(), _second)._constructed, 0);
  Events().clear();
  object.GetValue().Reset();
  EXPECT_EQ(Events(), (Log{"destruct 3", "destruct 1"}));
}

TEST_F(ObjectLifecycleTest, CopyFromCopiesEveryComponentInOrderAndCloneMakesAnEqualObject)
{
  Result<ObjectRef> source = ClassInterface::Create(_class, YARBO_HERE);
  Result<ObjectRef> target = ClassInterface::Create(_class, YARBO_HERE);
  ASSERT_TRUE(source.IsOk() && target.IsOk());
  Data(source.GetValue(), _first)._value = 11;
  Data(source.GetValue(), _third)._value = 33;
  Events().clear();
  ASSERT_TRUE(ObjectInterface::CopyFrom(target.GetValue().Get(), source.GetValue().Get()).IsOk());
  EXPECT_EQ(Events(), (Log{"copy 1", "copy 3"}));
  EXPECT_EQ(Data(target.GetValue(), _first)._value, 11);
  EXPECT_EQ(Data(target.GetValue(), _third)._value, 33);

  Events().clear();
  Result<ObjectRef> clone = ObjectInterface::Clone(source.GetValue().Get(), YARBO_HERE);
  ASSERT_TRUE(clone.IsOk());
  // A clone is first constructed like a new object and then copied into, so the copy step finds
  // constructed data.
  EXPECT_EQ(Events(), (Log{"construct 1", "construct 3", "copy 1", "copy 3"}));
  EXPECT_EQ(clone.GetValue().Get()->_class, &_class->_head);
  EXPECT_EQ(Data(clone.GetValue(), _third)._value, 33);
}

TEST_F(ObjectLifecycleTest, CopyingBetweenClassesIsRefusedAndChangesNothing)
{
  ClassObject* other = BuildClass("test.lifecycle.other", {&_first});
  ASSERT_NE(other, nullptr);
  Result<ObjectRef> a = ClassInterface::Create(_class, YARBO_HERE);
  Result<ObjectRef> b = ClassInterface::Create(other, YARBO_HERE);
  ASSERT_TRUE(a.IsOk() && b.IsOk());
  Data(a.GetValue(), _first)._value = 5;
  Events().clear();
  // The first argument is the target. Both classes share the first component, but differing
  // classes are enough for a refusal, which comes before a callback is run.
  Result<void> r = ObjectInterface::CopyFrom(b.GetValue().Get(), a.GetValue().Get());
  EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(
    ObjectInterface::CopyFrom(b.GetValue().Get(), nullptr).GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  EXPECT_TRUE(ObjectInterface::CopyFrom(a.GetValue().Get(), a.GetValue().Get()).IsOk());
  b.GetValue().Reset();
  ReleaseClass(other);
}

TEST_F(ObjectLifecycleTest, ObjectsKeepTheirClassAliveAfterItsCreatorReleasedIt)
{
  ClassObject* cls = BuildClass("test.lifecycle.kept", {&_first});
  ASSERT_NE(cls, nullptr);
  Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  // The object holds its own reference to the class, which keeps the method table usable after the
  // release below.
  EXPECT_FALSE(HasSingleOwner(cls));
  ReleaseClass(cls);
  TestCounterInterface::Add(object.GetValue().Get(), 3);
  EXPECT_EQ(TestCounterInterface::GetValue(object.GetValue().Get()), 3);
  EXPECT_EQ(object.GetValue().Get()->_class->_id.GetView(), "test.lifecycle.kept");
  // The last reference to the class goes with the object.
  object.GetValue().Reset();
}

} // namespace
} // namespace yarbo::testing
