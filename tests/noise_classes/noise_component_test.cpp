// The noise component and the registration of its classes, built in this process from the
// module's own callbacks, so that the paths the module never takes by itself can be driven.
#include <gtest/gtest.h>

#include <string>

#include "host/errors/error_object_class.h"
#include "host/errors/errors.h"
#include "host/memory/allocator.h"
#include "host/objects/classes.h"
#include "host/objects/interfaces.h"
#include "host/registry/registries.h"
#include "noise/kd_noise_component.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/object_interface.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo {
namespace {

// Builds classes in this process from the component callbacks and the registration functions, so
// that failures can be forced at chosen steps. `MakeNoiseComponent` makes a component definition,
// `CreateTestClass` makes a class from it, and `TestEntry` hands that creator to
// `RegisterClassEntry`, which fills the entry and both registries. The registries are shared by
// the tests, so each one removes what it entered under `kTestClassId`. Leak checks compare live
// block counts, which means that returned errors and the thread's current error have to be dropped
// before the second count.
constexpr Id kNoiseInterfaces[] = {KaleidonNoiseInterface::kId};
constexpr Id kTestClassId = MakeId("net.yarbo.test.noiseclass");
constexpr Id kTestRegistryId = MakeId("net.yarbo.test.registry.noiseclasses");

// Runs before each test but registers only while the Id is unknown, so repeated calls do no harm.
// A failed assertion leaves just this function, not the test that follows.
void DeclareNoiseInterface()
{
  static const InterfaceDeclaration declaration =
    MakeInterfaceDeclaration("net.yarbo.kaleidon.interface.kaleidonnoise", 0x30000000, &g_ObjectInterfaceDeclaration,
                             KaleidonNoiseInterface::kMethodNames, "yarbo.KaleidonNoiseInterface");
  if (!host::FindInterfaceDeclaration(declaration._id))
  {
    ASSERT_TRUE(host::RegisterInterfaceDeclaration(declaration).IsOk());
  }
}

// The init function and the Id are all that varies between the components made here. Fields not
// set below stay zero, and the interface list is a constant array, so the definition can be
// returned by value.
ComponentDefinition MakeNoiseComponent(const Id& id, void (*init)(void*))
{
  ComponentDefinition component{};
  component._kind = RECORD_COMPONENT;
  component._id = id;
  component._interfaces = kNoiseInterfaces;
  component._interfaceCount = 1;
  component._dataSize = sizeof(KaleidonNoiseImpl);
  component._dataAlignment = alignof(KaleidonNoiseImpl);
  component._componentFlags = kKaleidonNoiseComponentFlags;
  component._extra = kKaleidonNoiseComponentExtra;
  component._callbacks = MakeKaleidonNoiseCallbacks(init);
  return component;
}

// One static object, because a class keeps the address of its component's definition: the tests
// compare that address and pass this same object to `GetComponentOffset`.
const ComponentDefinition& TestComponent()
{
  static const ComponentDefinition component = MakeNoiseComponent(kTestClassId, SetCompatibilityModeOn);
  return component;
}

// Its signature is that of an entry's creator. `TestEntry` stores the function as a `void*`, so
// the compiler would not notice if the parameters changed here.
Result<ClassObject*> CreateTestClass(const SourceLocation& location, const Id& id)
{
  return CreateComponentClass(location, id, TestComponent(), kNoiseClassLocations._outOfMemory);
}

// The returned view may refer to `storage`, so it is copied into a string before the local goes
// away.
std::string MessageOf(const Error& error)
{
  std::string storage;
  return std::string(host::ErrorMessageView(error, storage));
}

// Declares the interface in `SetUp`, so that each test can also run alone or in another order.
class NoiseComponentTest : public ::testing::Test
{
protected:
  void SetUp() override { DeclareNoiseInterface(); }
};

TEST_F(NoiseComponentTest, InitAndCopySetTheCompatibilityMode)
{
  // Each object starts with the mode its init function must change, so neither check can pass
  // without a write.
  KaleidonNoiseImpl on{false};
  KaleidonNoiseImpl off{true};
  SetCompatibilityModeOn(&on);
  SetCompatibilityModeOff(&off);
  EXPECT_TRUE(on._compatibilityMode);
  EXPECT_FALSE(off._compatibilityMode);
  // Both init functions must accept null and do nothing; the test only has to get past these
  // calls.
  SetCompatibilityModeOn(nullptr);
  SetCompatibilityModeOff(nullptr);
  // The destination comes first: `off` holds false and takes over true from `on`.
  EXPECT_TRUE(CopyCompatibilityMode(&off, &on).IsOk());
  EXPECT_TRUE(off._compatibilityMode);
}

TEST_F(NoiseComponentTest, ClassesAreBuiltFromTheOneComponent)
{
  Result<ClassObject*> created = CreateTestClass(YARBO_HERE, kTestClassId);
  ASSERT_TRUE(created.IsOk());
  ClassObject* cls = created.GetValue();
  EXPECT_EQ(cls->_head._id, kTestClassId);
  ASSERT_EQ(cls->_components.GetCount(), 1);
  // The class must refer to the given definition itself, so the addresses are compared.
  EXPECT_EQ(cls->_components[0]._definition, &TestComponent());
  const MethodEntry* part = ClassInterface::FindMTable(&cls->_head, KaleidonNoiseInterface::kId);
  ASSERT_NE(part, nullptr);
  for (Int slot = 0; slot < KaleidonNoiseInterface::kSlotCount; ++slot)
  {
    EXPECT_NE(part[slot]._function, nullptr);
    EXPECT_EQ(part[slot]._adjust, ClassInterface::GetComponentOffset(cls, TestComponent()));
  }
  // The class was not entered in a registry, so the test still owns it and has to release it.
  ReleaseClass(cls);
}

TEST_F(NoiseComponentTest, ClassAllocationAndFinalizeFailuresReleaseEverything)
{
  const Int live = host::GetLiveBlockCount();
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  Result<ClassObject*> created = CreateTestClass(YARBO_HERE, kTestClassId);
  // Cleared right after the one call, so that the checks below can allocate normally.
  host::ClearAllocatorFaults();
  ASSERT_FALSE(created.IsOk());
  EXPECT_TRUE(created.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
  // The reported location lies in `object.h` and not in this file, although `YARBO_HERE` was
  // passed for the class.
  EXPECT_TRUE(std::string_view(created.GetError().GetData()->_location._file).ends_with("/yarbo/object.h"));

  // A component that does not name the interface it fills: the filler finds no part.
  ComponentDefinition unnamed = MakeNoiseComponent(kTestClassId, SetCompatibilityModeOn);
  unnamed._interfaceCount = 0;
  // This failure comes later than the first one, when the class already exists, so the final count
  // also shows that an unfinished class is released.
  created = CreateComponentClass(YARBO_HERE, kTestClassId, unnamed, kNoiseClassLocations._outOfMemory);
  ASSERT_FALSE(created.IsOk());
  EXPECT_TRUE(created.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  EXPECT_NE(MessageOf(created.GetError()).find("could not fill the method table"), std::string::npos)
    << MessageOf(created.GetError());
  // The error is held twice, by the result and as the thread's current error. Both references must
  // go before the count, or its blocks would look like a leak.
  created = Result<ClassObject*>(nullptr);
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(host::GetLiveBlockCount(), live);
}

// The base class is passed as a function rather than as a pointer, which is why the host's class
// is wrapped here.
const ClassObject* HostErrorObjectClass()
{
  return host::GetErrorObjectClass();
}

// A base function that yields null is an error, unlike leaving the argument out, which builds a
// class without a base.
const ClassObject* NoClass()
{
  return nullptr;
}

TEST_F(NoiseComponentTest, ABaseClassesComponentsComeFirstAndAMissingBaseIsANullPointer)
{
  Result<ClassObject*> created = CreateComponentClass(YARBO_HERE, kTestClassId, TestComponent(),
                                                      kNoiseClassLocations._outOfMemory, HostErrorObjectClass);
  ASSERT_TRUE(created.IsOk());
  ClassObject* cls = created.GetValue();
  // One component from the base and one of the class itself. The base's comes first, so the noise
  // component moves to index 1.
  ASSERT_EQ(cls->_components.GetCount(), 2);
  EXPECT_EQ(cls->_components[0]._definition, &host::GetErrorObjectComponent());
  EXPECT_EQ(cls->_components[1]._definition, &TestComponent());
  ReleaseClass(cls);

  // Counted after the first class is released, so that the comparison covers only the failing
  // creation.
  const Int live = host::GetLiveBlockCount();
  created = CreateComponentClass(YARBO_HERE, kTestClassId, TestComponent(), kNoiseClassLocations._outOfMemory, NoClass);
  ASSERT_FALSE(created.IsOk());
  EXPECT_TRUE(created.GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  EXPECT_TRUE(std::string_view(created.GetError().GetData()->_location._file).ends_with("/yarbo/object.h"));
  created = Result<ClassObject*>(nullptr);
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(host::GetLiveBlockCount(), live);
}

// A component before the noise component that also fills `KaleidonNoiseInterface`: the noise
// component gets a copy target and saves both parts there as they stood before it wrote.
Bool FillMarkers(ClassObject* cls, Int, MethodEntry*)
{
  MethodEntry* part = ClassInterface::GetOrCreateMTable(cls, KaleidonNoiseInterface::kId);
  if (!part)
    return false;
  // The entries are only markers and are not called: the function address tells who wrote them,
  // and the adjustments 100 to 103 tell the four slots apart.
  for (Int slot = 0; slot < KaleidonNoiseInterface::kSlotCount; ++slot)
    part[slot] = MethodEntry{reinterpret_cast<void*>(&FillMarkers), 100 + slot};
  return true;
}

TEST_F(NoiseComponentTest, AnOverridingFillerSavesBothPartsIntoItsCopyTarget)
{
  ComponentDefinition markers = MakeNoiseComponent(MakeId("net.yarbo.test.markers"), SetCompatibilityModeOff);
  // Everything but the filler is cleared. That is enough because the test inspects tables and
  // creates no object of this class.
  markers._callbacks = ComponentCallbacks{};
  markers._callbacks._fillMethodTable = FillMarkers;
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, kTestClassId, 0);
  ASSERT_NE(cls, nullptr);
  // Order matters: the markers must be component 0, so that the noise component finds a part that
  // is already filled. `markers` is a local whose address the class keeps, so the class is
  // released before the function ends.
  ASSERT_TRUE(ClassInterface::AddComponent(cls, markers).IsOk());
  ASSERT_TRUE(ClassInterface::AddComponent(cls, TestComponent()).IsOk());
  ASSERT_TRUE(ClassInterface::Finalize(cls).IsOk());

  Int count = 0;
  // Index 1 is the noise component, the second one added.
  const MethodEntry* saved = host::GetComponentCopyTarget(cls, 1, &count);
  ASSERT_NE(saved, nullptr);
  // The copy target holds the object interface's slots first and the four noise slots directly
  // behind them.
  ASSERT_EQ(count, ObjectInterface::kSlotCount + KaleidonNoiseInterface::kSlotCount);
  const MethodEntry* object = ClassInterface::FindMTable(&cls->_head, ObjectInterface::kId);
  // The noise component leaves the object interface's part alone, so the saved copy still equals
  // the finished table.
  for (Int slot = 0; slot < ObjectInterface::kSlotCount; ++slot)
  {
    EXPECT_EQ(saved[slot]._function, object[slot]._function);
    EXPECT_EQ(saved[slot]._adjust, object[slot]._adjust);
  }
  for (Int slot = 0; slot < KaleidonNoiseInterface::kSlotCount; ++slot)
  {
    // Saved noise entries are found behind the object slots. Slot 2, for example, lies at
    // `ObjectInterface::kSlotCount + 2` and must still show adjustment 102.
    EXPECT_EQ(saved[ObjectInterface::kSlotCount + slot]._function, reinterpret_cast<void*>(&FillMarkers));
    EXPECT_EQ(saved[ObjectInterface::kSlotCount + slot]._adjust, 100 + slot);
  }
  const MethodEntry* noise = ClassInterface::FindMTable(&cls->_head, KaleidonNoiseInterface::kId);
  const Int offset = ClassInterface::GetComponentOffset(cls, TestComponent());
  for (Int slot = 0; slot < KaleidonNoiseInterface::kSlotCount; ++slot)
  {
    // In the finished table the markers are gone: the noise component has put its own functions
    // and its own offset in all four slots.
    EXPECT_NE(noise[slot]._function, reinterpret_cast<void*>(&FillMarkers));
    EXPECT_EQ(noise[slot]._adjust, offset);
  }
  ReleaseClass(cls);
}

// A registry entry of the test class, as the module's entries are filled.
struct TestEntry
{
  TestEntry()
  {
    _entry._kind = RECORD_CLASS;
    _entry._id = kTestClassId;
    // The cast drops the function's type, so the creator has to keep the signature that
    // `RegisterClassEntry` calls it with.
    _entry._creator = reinterpret_cast<void*>(&CreateTestClass);
    _entry._registryId = kTestRegistryId;
  }
  // Releases a class the entry still holds, for instance when an assertion ends a test early. It
  // also runs on entries whose held value is already null, after a refusal or an unregistration.
  ~TestEntry() { ReleaseClassEntry(&_entry); }
  // The empty initializer zeroes the record before the constructor body runs, so fields not set
  // there start out as zero or null.
  RegistryEntryDefinition _entry{};
};

// Already contains its type, so registration gets the class reference type from it directly.
LazyDataTypeHolder& ClassReferenceHolder()
{
  static LazyDataTypeHolder holder{DataTypeLibInterface::GetClassReferenceType(), nullptr, nullptr, true};
  return holder;
}

// Has neither a type nor anything to find one with, which makes registration fail after the class
// has been created.
LazyDataTypeHolder& MissingTypeHolder()
{
  static LazyDataTypeHolder holder{};
  return holder;
}

Registry* TestRegistry()
{
  return host::DefineRegistry(kTestRegistryId, DataTypeLibInterface::GetClassReferenceType());
}

// Returns the address of the stored class pointer, or null without an entry; callers dereference
// once to compare classes.
const void* ClassEntry(const Id& id)
{
  return RegistryInterface::FindEntry(RegistryInterface::FindRegistry(MakeId("net.yarbo.registry.classes")), id,
                                      nullptr);
}

TEST_F(NoiseComponentTest, RegistrationEntersBothRegistriesAndUnregistrationTakesItBack)
{
  Registry* registry = TestRegistry();
  ASSERT_NE(registry, nullptr);
  TestEntry test;
  RegistryEntryDefinition& entry = test._entry;
  ASSERT_TRUE(RegisterClassEntry(entry, registry, ClassReferenceHolder, kNoiseClassLocations).IsOk());
  // The test sets no key; registration takes it from the entry's own Id.
  EXPECT_EQ(entry._key, kTestClassId);
  EXPECT_EQ(entry._heldType, DataTypeLibInterface::GetClassReferenceType());
  ASSERT_NE(entry._heldValue, nullptr);
  // `_heldValue` is the class pointer itself, while the value found in the registry points to such
  // a pointer and needs one more dereference.
  const auto* cls = static_cast<const ClassObject*>(entry._heldValue);
  EXPECT_EQ(cls->_head._id, kTestClassId);
  DataType type = nullptr;
  const void* value = RegistryInterface::FindEntry(registry, kTestClassId, &type);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*static_cast<const ClassObject* const*>(value), cls);
  EXPECT_EQ(type, entry._heldType);
  ASSERT_NE(ClassEntry(kTestClassId), nullptr);

  // An object of the class reports the class's mode, and so does its clone.
  Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  const Int offset = ClassInterface::GetComponentOffset(cls, TestComponent());
  EXPECT_TRUE(object.GetValue().GetComponent<KaleidonNoiseImpl>(offset)->_compatibilityMode);
  Result<ObjectRef> clone = ObjectInterface::Clone(object.GetValue().Get(), YARBO_HERE);
  ASSERT_TRUE(clone.IsOk());
  EXPECT_TRUE(clone.GetValue().GetComponent<KaleidonNoiseImpl>(offset)->_compatibilityMode);
  // The objects are dropped first, because unregistering takes back the class they were built
  // from.
  object = Result<ObjectRef>(ObjectRef());
  clone = Result<ObjectRef>(ObjectRef());

  UnregisterClassEntry(entry, registry);
  EXPECT_EQ(RegistryInterface::FindEntry(registry, kTestClassId, nullptr), nullptr);
  EXPECT_EQ(ClassEntry(kTestClassId), nullptr);
  // Unregistration also resets the record, so the destructor of `TestEntry` finds no class to
  // release a second time.
  EXPECT_EQ(entry._heldType, nullptr);
  EXPECT_EQ(entry._heldValue, nullptr);
  EXPECT_TRUE(entry._key.IsEmpty());
  SystemInterface::SetCurrentError(Error());
}

// A class that only the class registry holds: entered once, and erased once without an error.
TEST_F(NoiseComponentTest, AnEntryWhoseRegistryIsTheClassRegistryIsEnteredAndErasedOnce)
{
  Registry* classes = ClassRegistry();
  ASSERT_NE(classes, nullptr);
  // Cleared beforehand so that an error seen after the unregistration must come from the calls in
  // between, and so that an old error does not count as a live block.
  SystemInterface::SetCurrentError(Error());
  const Int live = host::GetLiveBlockCount();
  {
    TestEntry test;
    ASSERT_TRUE(RegisterClassEntry(test._entry, classes, ClassReferenceTypeHolder, kNoiseClassLocations).IsOk());
    const void* held = ClassEntry(kTestClassId);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*static_cast<void* const*>(held), test._entry._heldValue);
    UnregisterClassEntry(test._entry, classes);
    EXPECT_EQ(ClassEntry(kTestClassId), nullptr);
    EXPECT_EQ(test._entry._heldValue, nullptr);
    // Erasing the same Id a second time would show up as a current error, so null here means that
    // the shared registry was handled once.
    EXPECT_EQ(SystemInterface::GetCurrentError().Get(), nullptr) << MessageOf(SystemInterface::GetCurrentError());
  }
  EXPECT_EQ(host::GetLiveBlockCount(), live);
}

TEST_F(NoiseComponentTest, WithoutElementTypeTheClassIsReleasedAndNothingRegistered)
{
  Registry* registry = TestRegistry();
  ASSERT_NE(registry, nullptr);
  // Taken after the registry is defined, so its blocks belong to the baseline.
  const Int live = host::GetLiveBlockCount();
  {
    TestEntry test;
    Result<void> r = RegisterClassEntry(test._entry, registry, MissingTypeHolder, kNoiseClassLocations);
    ASSERT_FALSE(r.IsOk());
    EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
    EXPECT_TRUE(std::string_view(r.GetError().GetData()->_location._file).ends_with("/yarbo/datatype.h"));
    // The class had been created by then; the entry must not keep a pointer to it once it is
    // released.
    EXPECT_EQ(test._entry._heldValue, nullptr);
    EXPECT_EQ(RegistryInterface::FindEntry(registry, kTestClassId, nullptr), nullptr);
    EXPECT_EQ(ClassEntry(kTestClassId), nullptr);
  }
  // The inner block has already destroyed the result and the entry; the thread's current error is
  // the last thing that could keep the error's blocks alive.
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(host::GetLiveBlockCount(), live);
}

TEST_F(NoiseComponentTest, ARefusedEntryTakesBackTheClassRegistryEntryAndTheClass)
{
  // A registry of another element type refuses class references.
  Registry* refusing = host::DefineRegistry(MakeId("net.yarbo.test.registry.uint32"),
                                            DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kUInt32TypeId));
  ASSERT_NE(refusing, nullptr);
  const Int live = host::GetLiveBlockCount();
  {
    TestEntry test;
    Result<void> r = RegisterClassEntry(test._entry, refusing, ClassReferenceHolder, kNoiseClassLocations);
    ASSERT_FALSE(r.IsOk());
    EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
    // Taking back the class registry entry must not replace the current error, so this compares
    // the error objects themselves and not just their classes.
    EXPECT_EQ(SystemInterface::GetCurrentError().Get(), r.GetError().Get());
    EXPECT_EQ(ClassEntry(kTestClassId), nullptr);
    EXPECT_EQ(test._entry._heldValue, nullptr);
  }
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(host::GetLiveBlockCount(), live);
}

// The repository's path of a source file, as the compiler names it for this file.
std::string SourcePath(std::string_view relative)
{
  // The part of this file's path before "tests/noise_classes/" is the root. From
  // "/src/tests/noise_classes/a.cpp" it keeps "/src/" and appends the relative path.
  const std::string_view self = __FILE__;
  return std::string(self.substr(0, self.rfind("tests/noise_classes/"))) + std::string(relative);
}

TEST_F(NoiseComponentTest, ARefusedEntryLeavesAnotherClassesEntryUnderTheSameId)
{
  Registry* refusing = host::DefineRegistry(MakeId("net.yarbo.test.registry.uint32"),
                                            DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kUInt32TypeId));
  ASSERT_NE(refusing, nullptr);
  Registry* classes = RegistryInterface::FindRegistry(MakeId("net.yarbo.registry.classes"));
  const DataType classReference = DataTypeLibInterface::GetClassReferenceType();
  Result<ClassObject*> other = CreateTestClass(YARBO_HERE, kTestClassId);
  ASSERT_TRUE(other.IsOk());
  // The registry receives the address of the class pointer, in the same form in which `ClassEntry`
  // returns it.
  ASSERT_TRUE(RegistryInterface::InsertEntry(classes, kTestClassId, classReference, &other.GetValue()).IsOk());
  const Int live = host::GetLiveBlockCount();
  {
    // The class registry cannot make an entry, so it keeps the other class's.
    const std::string entries = SourcePath("host/registry/registry_entries.cpp");
    TestEntry test;
    // Faults are limited to allocations made in that one source file, so the class itself can
    // still be created. `entries` has to live until the faults are cleared, because only its
    // characters are passed.
    host::SetAllocatorFaults({0, 0, entries.c_str(), 0});
    Result<void> r = RegisterClassEntry(test._entry, refusing, ClassReferenceHolder, kNoiseClassLocations);
    const Int failed = host::GetFailedAllocationCount();
    host::ClearAllocatorFaults();
    ASSERT_FALSE(r.IsOk());
    // Guards the setup: if the path matched no allocation, nothing would have failed and the test
    // would prove nothing.
    EXPECT_GT(failed, 0) << "no allocation at " << entries;
    EXPECT_EQ(SystemInterface::GetCurrentError().Get(), r.GetError().Get());
    const void* held = ClassEntry(kTestClassId);
    ASSERT_NE(held, nullptr);
    // The Id alone does not decide what is taken back. An entry under the same Id that refers to
    // another class has to survive, and an erase by Id only would remove it.
    EXPECT_EQ(*static_cast<ClassObject* const*>(held), other.GetValue());
    EXPECT_EQ(test._entry._heldValue, nullptr);
  }
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(host::GetLiveBlockCount(), live);
  // The entry is erased before the class is released, so the registry does not keep a pointer to a
  // freed class.
  EXPECT_TRUE(RegistryInterface::EraseEntry(classes, kTestClassId).IsOk());
  ReleaseClass(other.GetValue());
}

// Every allocation of a registration failing in turn: an error, nothing of the class left in
// either registry, and after the unregistration of a registration that succeeded nothing leaked.
TEST_F(NoiseComponentTest, RegistrationUnderAllocationFailuresLeavesNothingBehind)
{
  Registry* registry = TestRegistry();
  ASSERT_NE(registry, nullptr);
  // One registration first, so that the registries' entry arrays, which keep their room after an
  // erase, are not counted as the sweep's.
  {
    TestEntry warm;
    ASSERT_TRUE(RegisterClassEntry(warm._entry, registry, ClassReferenceHolder, kNoiseClassLocations).IsOk());
    UnregisterClassEntry(warm._entry, registry);
  }
  int failures = 0;
  testing::SweepAllocations(
    [&] {
      TestEntry test;
      Result<void> r = RegisterClassEntry(test._entry, registry, ClassReferenceHolder, kNoiseClassLocations);
      if (r.IsOk())
      {
        // A run that succeeds must undo its registration, or the next run would meet an Id already
        // in use and blocks would be left over.
        UnregisterClassEntry(test._entry, registry);
        return;
      }
      ++failures;
      EXPECT_EQ(RegistryInterface::FindEntry(registry, kTestClassId, nullptr), nullptr);
      EXPECT_EQ(ClassEntry(kTestClassId), nullptr);
    },
    [](bool) {});
  // Without this the test would also pass if no run had failed.
  EXPECT_GT(failures, 0);
}

// Building the class under every allocation failure: out of memory or the class, and nothing
// leaked either way.
TEST_F(NoiseComponentTest, ClassCreationUnderEveryAllocationFailureLeaksNothing)
{
  // Lives outside the sweep so that the second callback can inspect the result of the run just
  // finished.
  Result<ClassObject*> created(nullptr);
  int failures = 0;
  testing::SweepAllocations(
    [&] {
      created = CreateTestClass(YARBO_HERE, kTestClassId);
      if (created.IsOk())
        ReleaseClass(created.GetValue());
    },
    [&](bool faulted) {
      if (!created.IsOk())
      {
        ++failures;
        // An error is acceptable only in a run in which an allocation really failed; a run without
        // a fault has to produce the class.
        EXPECT_TRUE(faulted);
        EXPECT_TRUE(created.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
      }
      // Drops the run's error here, so that it is not carried into the next run.
      created = Result<ClassObject*>(nullptr);
    });
  EXPECT_GT(failures, 0);
}

// A registry that refuses the class, under every allocation failure: an error that is also the
// thread's current error once everything is taken back, and nothing of the class left.
TEST_F(NoiseComponentTest, ARefusedEntryUnderEveryAllocationFailureReportsTheErrorItReturns)
{
  // Uses its own Id, apart from the refusing registry of the earlier tests.
  Registry* refusing = host::DefineRegistry(MakeId("net.yarbo.test.registry.uint32.sweep"),
                                            DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kUInt32TypeId));
  ASSERT_NE(refusing, nullptr);
  {
    TestEntry warm;
    // The warm-up is refused too, but it takes the same path as the runs below, so room that the
    // registries keep is already there when the sweep starts.
    ASSERT_FALSE(RegisterClassEntry(warm._entry, refusing, ClassReferenceHolder, kNoiseClassLocations).IsOk());
  }
  testing::SweepAllocations(
    [&] {
      TestEntry test;
      const Result<void> r = RegisterClassEntry(test._entry, refusing, ClassReferenceHolder, kNoiseClassLocations);
      // Each run fails, through the injected fault or through the refusal. Which of the two it was
      // is left open; what counts is that the returned error is also the current one.
      ASSERT_FALSE(r.IsOk());
      EXPECT_EQ(SystemInterface::GetCurrentError().Get(), r.GetError().Get());
      EXPECT_EQ(ClassEntry(kTestClassId), nullptr);
      EXPECT_EQ(test._entry._heldValue, nullptr);
    },
    [](bool) {});
}

} // namespace
} // namespace yarbo
