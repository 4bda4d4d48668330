/*
 * Tests how a finalized class routes interface calls: a method table entry pairs a function with
 * an adjustment, the offset that takes the object's address to the data of the function's
 * component. Classes are built from a counter component and, for overriding, a second one whose
 * filler replaces one of the counter's entries. The tests read entries and component data directly
 * and compare them with what calls return. An interface must be declared before a class naming it
 * is finalized, and a class must be finalized before it has tables or makes objects.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/errors/errors.h"
#include "host/text/console.h"
#include "tests/host_objects/test_classes.h"

namespace yarbo::testing {
namespace {

template <typename T> T& DataAt(const ObjectRef& object, Int offset)
{
  return *object.GetComponent<T>(offset);
}

// A second component implementing `TestNamedInterface`; it overrides the counter's GetValue
// with its own code and saves the previous entries in the copy target.
struct NamedData
{
  Int _code;
};

constexpr Id kNamed[] = {TestNamedInterface::kId};

// self already points at this component's data because of the entry's adjustment, so the cast
// holds only when the entry was set with this component's offset.
Int NamedGetValue(void* self)
{
  return static_cast<NamedData*>(self)->_code;
}

// Adds 1 so that its result differs from NamedGetValue on the same data: a _code of 90 gives 91
// here and 90 there.
Int GetNameCode(void* self)
{
  return static_cast<NamedData*>(self)->_code + 1;
}

Int g_copyTargetsSeen = 0;

// Needs a class that gets the counter interface from another component, because this one declares
// only TestNamedInterface and a missing table makes the filler fail. The earlier entries have to
// be saved before SetMethod runs, or the saved GetValue would be the override itself.
Bool FillNamed(ClassObject* cls, Int offset, MethodEntry* copyTarget)
{
  MethodEntry* object = ClassInterface::GetOrCreateMTable(cls, ObjectInterface::kId);
  MethodEntry* counter = ClassInterface::GetOrCreateMTable(cls, TestCounterInterface::kId);
  MethodEntry* named = ClassInterface::GetOrCreateMTable(cls, TestNamedInterface::kId);
  if (!object || !counter || !named)
    return false;
  if (copyTarget)
  {
    ++g_copyTargetsSeen;
    // Packs the parts one after the other, so the counter's entries start at index
    // ObjectInterface::kSlotCount, where the override test looks for them.
    std::memcpy(copyTarget, object, sizeof(MethodEntry) * ObjectInterface::kSlotCount);
    std::memcpy(copyTarget + ObjectInterface::kSlotCount, counter,
                sizeof(MethodEntry) * TestCounterInterface::kSlotCount);
  }
  // Replaces GetValue alone; Add keeps the counter's function and adjustment, so one table part
  // can serve two components.
  SetMethod<TestCounterInterface::GetValueFunction>(counter, TestCounterInterface::kGetValueSlot, &NamedGetValue,
                                                    offset);
  SetMethod<TestNamedInterface::GetNameCodeFunction>(named, TestNamedInterface::kGetNameCodeSlot, &GetNameCode, offset);
  return true;
}

ComponentDefinition MakeNamedComponent()
{
  ComponentDefinition c = MakeComponent("test.table.named", sizeof(NamedData), alignof(NamedData), kNamed, 1);
  c._callbacks._fillMethodTable = FillNamed;
  return c;
}

class MethodTableTest : public ::testing::Test
{
protected:
  void SetUp() override { RegisterTestInterfaces(); }
  const ComponentDefinition _counter = MakeCounterComponent("test.table.counter", 1);
  const ComponentDefinition _named = MakeNamedComponent();
};

TEST_F(MethodTableTest, EveryClassHasTheObjectPartWithTheHostDefaults)
{
  ClassObject* cls = BuildClass("test.table.plain", {&_counter});
  ASSERT_NE(cls, nullptr);
  const MethodEntry* part = ClassInterface::FindMTable(&cls->_head, ObjectInterface::kId);
  ASSERT_NE(part, nullptr);
  for (Int slot = 0; slot < ObjectInterface::kSlotCount; ++slot)
  {
    EXPECT_NE(part[slot]._function, nullptr) << slot;
    // No adjustment, because the defaults work on the object as a whole and not on one component's
    // data.
    EXPECT_EQ(part[slot]._adjust, 0) << slot;
  }
  Result<ObjectRef> a = ClassInterface::Create(cls, YARBO_HERE);
  Result<ObjectRef> b = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(a.IsOk() && b.IsOk());
  EXPECT_TRUE(ObjectInterface::IsEqual(a.GetValue().Get(), a.GetValue().Get()));
  EXPECT_FALSE(ObjectInterface::IsEqual(a.GetValue().Get(), b.GetValue().Get()));
  // Which of two distinct objects comes first is left open; swapping them just has to flip the
  // sign.
  EXPECT_EQ(ObjectInterface::Compare(a.GetValue().Get(), b.GetValue().Get()),
            -ObjectInterface::Compare(b.GetValue().Get(), a.GetValue().Get()));
  EXPECT_EQ(ObjectInterface::Compare(a.GetValue().Get(), a.GetValue().Get()), 0);
  EXPECT_NE(ObjectInterface::GetHashCode(a.GetValue().Get()), ObjectInterface::GetHashCode(b.GetValue().Get()));
  // The text is the class id followed by " object"; sizeof counts the closing zero, so 24 - 1 = 23
  // characters are expected.
  EXPECT_EQ(ObjectInterface::ToString(a.GetValue().Get()).GetLength(), Int(sizeof("test.table.plain object") - 1));
  a.GetValue().Reset();
  b.GetValue().Reset();
  ReleaseClass(cls);
}

TEST_F(MethodTableTest, AMethodCalledThroughItsEntryReachesItsComponentsData)
{
  const ComponentDefinition padding = MakeComponent("test.table.padding", 40, 16);
  ClassObject* cls = BuildClass("test.table.offset", {&padding, &_counter});
  ASSERT_NE(cls, nullptr);
  const Int offset = ClassInterface::GetComponentOffset(cls, _counter);
  // The padding starts at 16, a multiple of its alignment, and takes 40 bytes, so the counter
  // follows at 16 + 40 = 56.
  EXPECT_EQ(offset, 56);
  const MethodEntry* part = ClassInterface::FindMTable(&cls->_head, TestCounterInterface::kId);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part[TestCounterInterface::kGetValueSlot]._adjust, offset);
  EXPECT_EQ(part[TestCounterInterface::kAddSlot]._adjust, offset);
  Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  DataAt<CounterData>(object.GetValue(), offset)._value = 40;
  // Goes through the raw entries first, 40 + 2 = 42, and then through the interface's own
  // functions, 42 + 8 = 50; both ways must reach the same field.
  CallMethod<void(Int)>(object.GetValue().Get(), part[TestCounterInterface::kAddSlot], 2);
  EXPECT_EQ(CallMethod<Int()>(object.GetValue().Get(), part[TestCounterInterface::kGetValueSlot]), 42);
  TestCounterInterface::Add(object.GetValue().Get(), 8);
  EXPECT_EQ(TestCounterInterface::GetValue(object.GetValue().Get()), 50);
  EXPECT_EQ(DataAt<CounterData>(object.GetValue(), offset)._value, 50);
  object.GetValue().Reset();
  ReleaseClass(cls);
}

TEST_F(MethodTableTest, ALaterComponentOverridesWithItsAdjustmentAndGetsTheEarlierEntriesInItsCopyTarget)
{
  g_copyTargetsSeen = 0;
  ClassObject* cls = BuildClass("test.table.override", {&_counter, &_named});
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(g_copyTargetsSeen, 1);
  const Int counterOffset = ClassInterface::GetComponentOffset(cls, _counter);
  const Int namedOffset = ClassInterface::GetComponentOffset(cls, _named);
  const MethodEntry* counter = ClassInterface::FindMTable(&cls->_head, TestCounterInterface::kId);
  const MethodEntry* named = ClassInterface::FindMTable(&cls->_head, TestNamedInterface::kId);
  ASSERT_TRUE(counter && named);
  EXPECT_EQ(counter[TestCounterInterface::kGetValueSlot]._adjust, namedOffset);
  EXPECT_EQ(counter[TestCounterInterface::kAddSlot]._adjust, counterOffset);
  EXPECT_EQ(named[TestNamedInterface::kGetNameCodeSlot]._adjust, namedOffset);

  // The copy target: the object part, then the counter part, then the named part.
  Int size = 0;
  // The first component has no earlier entries to save.
  EXPECT_EQ(host::GetComponentCopyTarget(cls, 0), nullptr);
  const MethodEntry* saved = host::GetComponentCopyTarget(cls, 1, &size);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(size, ObjectInterface::kSlotCount + TestCounterInterface::kSlotCount + TestNamedInterface::kSlotCount);
  const MethodEntry* objectPart = ClassInterface::FindMTable(&cls->_head, ObjectInterface::kId);
  // The named component leaves the object part alone, so the saved bytes still equal those of the
  // finished table.
  EXPECT_EQ(std::memcmp(saved, objectPart, sizeof(MethodEntry) * ObjectInterface::kSlotCount), 0);
  // Skips the saved object part to reach the counter's GetValue as it was before the override.
  const MethodEntry& previous = saved[ObjectInterface::kSlotCount + TestCounterInterface::kGetValueSlot];
  EXPECT_EQ(previous._adjust, counterOffset);

  Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  DataAt<CounterData>(object.GetValue(), counterOffset)._value = 5;
  DataAt<NamedData>(object.GetValue(), namedOffset)._code = 90;
  EXPECT_EQ(TestCounterInterface::GetValue(object.GetValue().Get()), 90);
  EXPECT_EQ(TestNamedInterface::GetNameCode(object.GetValue().Get()), 91);
  // The saved entry keeps the counter's function together with its offset, so it still reads 5
  // while the table's current entry reads 90.
  EXPECT_EQ(CallMethod<Int()>(object.GetValue().Get(), previous), 5);
  object.GetValue().Reset();
  ReleaseClass(cls);
}

TEST_F(MethodTableTest, ClassesAnswerOnlyTheInterfacesTheyImplement)
{
  ClassObject* cls = BuildClass("test.table.only", {&_counter});
  ASSERT_NE(cls, nullptr);
  // Despite its name, the call makes no table part for an interface that the class does not
  // implement.
  EXPECT_EQ(ClassInterface::GetOrCreateMTable(cls, TestNamedInterface::kId), nullptr);
  EXPECT_EQ(ClassInterface::FindMTable(&cls->_head, TestNamedInterface::kId), nullptr);
  EXPECT_NE(ClassInterface::GetOrCreateMTable(cls, TestCounterInterface::kId), nullptr);
  // A binary's static prototype has no method table.
  const ClassHead prototype = {MakeId("test.table.static"), 0};
  EXPECT_EQ(ClassInterface::FindMTable(&prototype, ObjectInterface::kId), nullptr);

  // A call through an interface the class lacks reports "Stop" and gives the neutral result.
  Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  // The debugger setting is global, so it is overridden for this one call and set again before the
  // checks.
  host::SetDebuggerAttachedForTesting(0);
  host::StartConsoleCapture();
  const Int code = TestNamedInterface::GetNameCode(object.GetValue().Get());
  const std::string out = host::StopConsoleCapture();
  host::SetDebuggerAttachedForTesting(-1);
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("CRITICAL: Class test.table.only does not implement TestNamedInterface::GetNameCode\n"),
            std::string::npos)
    << out;
  EXPECT_NE(out.find("CRITICAL: Stop"), std::string::npos) << out;
  object.GetValue().Reset();
  ReleaseClass(cls);
}

TEST_F(MethodTableTest, AnUnfinalizedClassHasNoTableAndMakesNoObjects)
{
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.table.open"), 0);
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(ClassInterface::AddComponent(cls, _counter).IsOk());
  EXPECT_EQ(ClassInterface::GetOrCreateMTable(cls, ObjectInterface::kId), nullptr);
  EXPECT_EQ(ClassInterface::FindMTable(&cls->_head, ObjectInterface::kId), nullptr);
  EXPECT_TRUE(ClassInterface::Create(cls, YARBO_HERE).GetError().Is(IllegalArgumentId()));
  ReleaseClass(cls);
}

Bool RefuseToFill(ClassObject*, Int, MethodEntry*)
{
  return false;
}

constexpr Id kCounter[] = {TestCounterInterface::kId};
constexpr Id kUndeclared[] = {MakeId("net.yarbo.test.interface.undeclared")};

// One way for Finalize to fail: a component declares a single interface and gets fill as its
// filler, where null means that nothing fills its slots.
struct FinalizeFailureCase
{
  const char* what;
  const Id* interfaces;
  Bool (*fill)(ClassObject*, Int, MethodEntry*);
  // Only the start of the expected message, so whatever follows "GetValue@" in the second case
  // goes unchecked.
  const char* message;
};

const FinalizeFailureCase kFinalizeFailures[] = {
  {"filler returns false", kCounter, RefuseToFill,
   "component test.table.failing could not fill the method table of class test.table.failing"},
  {"slots left empty", kCounter, nullptr, "class test.table.failing has no method for slot 0 (GetValue@"},
  {"undeclared interface", kUndeclared, nullptr, "interface net.yarbo.test.interface.undeclared is not declared"},
};

TEST_F(MethodTableTest, FinalizeFailsWithAnIllegalArgumentErrorAndLeavesTheClassUnfinalized)
{
  for (const FinalizeFailureCase& c : kFinalizeFailures)
  {
    SCOPED_TRACE(c.what);
    ComponentDefinition failing = MakeComponent("test.table.failing", 8, 8, c.interfaces, 1);
    failing._callbacks._fillMethodTable = c.fill;
    ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.table.failing"), 0);
    ASSERT_NE(cls, nullptr);
    ASSERT_TRUE(ClassInterface::AddComponent(cls, failing).IsOk());
    Result<void> r = ClassInterface::Finalize(cls);
    ASSERT_FALSE(r.IsOk());
    EXPECT_TRUE(r.GetError().Is(IllegalArgumentId()));
    // rfind with position 0 matches only at the start, so the result is 0 exactly when the message
    // begins with the expected text.
    EXPECT_EQ(MessageOf(r.GetError()).rfind(c.message, 0), 0u) << MessageOf(r.GetError());
    EXPECT_FALSE(cls->_finalized);
    EXPECT_EQ(cls->_table, nullptr);
    EXPECT_FALSE(ClassInterface::Create(cls, YARBO_HERE).IsOk());
    // A failed Finalize leaves the class with its caller, who still has to release it; the next
    // round allocates one with the same id.
    ReleaseClass(cls);
  }
}

} // namespace
} // namespace yarbo::testing
