/*
 * Covers registries, which map ids to values of one element type and own a copy of each id and
 * value. The values stored are class pointers, because a class's reference count shows whether the
 * registry took and dropped a reference of its own. A registry stays defined after its test, so
 * tests use ids of their own and remove what they inserted before TearDown releases the classes.
 * The last test destroys all registries and starts the host's again, so that code running
 * afterwards finds them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/errors/errors.h"
#include "host/objects/object_system.h"
#include "host/registry/datatypes.h"
#include "host/registry/registries.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/host_objects/test_classes.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::testing {
namespace {

// The count word holds references in steps of kCountUnit; the division gives the number of
// references and drops anything below one unit.
Int CountOf(const void* block)
{
  return LoadCountWord(block) / kCountUnit;
}

class RegistryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    _classType = DataTypeLibInterface::GetClassReferenceType();
    _first = BuildClass("test.registry.first", {&_component});
    _second = BuildClass("test.registry.second", {&_component});
    ASSERT_TRUE(_first && _second);
  }
  void TearDown() override
  {
    ReleaseClass(_first);
    ReleaseClass(_second);
  }
  // An id that is already defined gives back the same registry, so two tests using one id would
  // share entries.
  Registry* Define(const char* id) { return host::DefineRegistry(MakeId(id), _classType); }
  // FindEntry returns the address of the stored value, which is itself a class pointer, hence the
  // extra dereference. The result is borrowed, and null when the entry is missing.
  const ClassObject* Held(const Registry* registry, const char* id)
  {
    const void* value = RegistryInterface::FindEntry(registry, MakeId(id), nullptr);
    return value ? *static_cast<const ClassObject* const*>(value) : nullptr;
  }

  const ComponentDefinition _component = MakeComponent("test.registry.component", 8, 8);
  DataType _classType = nullptr;
  ClassObject* _first = nullptr;
  ClassObject* _second = nullptr;
};

TEST_F(RegistryTest, TheHostRegistriesExistWithTheHostsClassesAndTypes)
{
  const Registry* classes = RegistryInterface::FindRegistry(host::kClassRegistryId);
  const Registry* types = RegistryInterface::FindRegistry(host::kDataTypeRegistryId);
  ASSERT_TRUE(classes && types);
  EXPECT_EQ(host::GetRegistryElementType(classes), _classType);
  EXPECT_EQ(host::GetRegistryElementType(types), DataTypeLibInterface::GetDataTypeType());
  for (const Id& id : {kUInt32TypeId, kInt32TypeId, kBoolTypeId, kClassReferenceTypeId, kDataTypeTypeId})
  {
    SCOPED_TRACE(std::string(id.GetView()));
    DataType type = nullptr;
    const void* value = RegistryInterface::FindEntry(types, id, &type);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(type, DataTypeLibInterface::GetDataTypeType());
    EXPECT_EQ(*static_cast<const DataType*>(value), DataTypeLibInterface::PrivateGetPrimaryDataTypeType(id));
  }
}

TEST_F(RegistryTest, InsertCopiesTheValueReplaceReleasesTheOldOneAndEraseTheLast)
{
  Registry* registry = Define("test.registry.copies");
  ASSERT_NE(registry, nullptr);
  // Taken before the insert, so the checks do not depend on how many references the class starts
  // with.
  const Int before = CountOf(_first);
  ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("entry"), _classType, &_first).IsOk());
  EXPECT_EQ(CountOf(_first), before + 1) << "the registry holds its own reference";
  DataType type = nullptr;
  // A different address shows that the pointer was copied into storage of the registry's own.
  EXPECT_NE(RegistryInterface::FindEntry(registry, MakeId("entry"), &type), &_first);
  EXPECT_EQ(type, _classType);
  EXPECT_EQ(Held(registry, "entry"), _first);

  ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("entry"), _classType, &_second).IsOk());
  EXPECT_EQ(Held(registry, "entry"), _second);
  EXPECT_EQ(CountOf(_first), before);
  EXPECT_EQ(host::GetEntryCount(registry), 1);

  ASSERT_TRUE(RegistryInterface::EraseEntry(registry, MakeId("entry")).IsOk());
  EXPECT_EQ(Held(registry, "entry"), nullptr);
  // The value of before was read from _first, but both classes were built alike and so start with
  // the same count.
  EXPECT_EQ(CountOf(_second), before);
  EXPECT_EQ(host::GetEntryCount(registry), 0);
}

TEST_F(RegistryTest, EntriesKeepTheLastReferenceToAClass)
{
  Registry* registry = Define("test.registry.owner");
  ClassObject* cls = BuildClass("test.registry.owned", {&_component});
  ASSERT_TRUE(registry && cls);
  ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("owned"), _classType, &cls).IsOk());
  ReleaseClass(cls);
  EXPECT_EQ(Held(registry, "owned")->_head._id.GetView(), "test.registry.owned");
  const Int live = host::GetLiveBlockCount();
  ASSERT_TRUE(RegistryInterface::EraseEntry(registry, MakeId("owned")).IsOk());
  // The number of live blocks has to fall by at least two, so freeing a single block for the entry
  // would not satisfy it.
  EXPECT_LT(host::GetLiveBlockCount(), live - 1) << "the class was freed with the entry";
}

TEST_F(RegistryTest, BadCallsAreRefusedWithAClearErrorAndChangeNothing)
{
  Registry* registry = Define("test.registry.refusing");
  ASSERT_NE(registry, nullptr);
  ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("kept"), _classType, &_first).IsOk());
  const Int32 number = 5;
  const DataType int32 = DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kInt32TypeId);

  Result<void> missing = RegistryInterface::EraseEntry(registry, MakeId("missing"));
  EXPECT_TRUE(missing.GetError().Is(IllegalArgumentId()));
  EXPECT_EQ(MessageOf(missing.GetError()), "registry test.registry.refusing has no entry missing");
  // The id is already in use, so this also shows that a refused replacement keeps the old value.
  Result<void> wrongType = RegistryInterface::InsertEntry(registry, MakeId("kept"), int32, &number);
  EXPECT_TRUE(wrongType.GetError().Is(IllegalArgumentId()));
  EXPECT_EQ(MessageOf(wrongType.GetError()),
            "registry test.registry.refusing holds values of type net.yarbo.datatype.classreference, not of int32");
  // An empty id is an illegal argument, whereas the null pointers below give a null pointer error.
  EXPECT_TRUE(RegistryInterface::InsertEntry(registry, Id{}, _classType, &_first).GetError().Is(IllegalArgumentId()));
  const Id nullPtr = GetHostErrorClassId(HostError::NullPtr);
  EXPECT_TRUE(RegistryInterface::InsertEntry(nullptr, MakeId("x"), _classType, &_first).GetError().Is(nullPtr));
  EXPECT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("x"), nullptr, &_first).GetError().Is(nullPtr));
  EXPECT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("x"), _classType, nullptr).GetError().Is(nullPtr));
  EXPECT_TRUE(RegistryInterface::EraseEntry(nullptr, MakeId("kept")).GetError().Is(nullPtr));
  EXPECT_EQ(host::GetEntryCount(registry), 1);
  EXPECT_EQ(Held(registry, "kept"), _first);
  // Drops the registry's reference to _first, which would otherwise outlive the fixture.
  ASSERT_TRUE(RegistryInterface::EraseEntry(registry, MakeId("kept")).IsOk());
}

TEST_F(RegistryTest, ARegistryKeepsItsOwnCopyOfTheIdentifier)
{
  Registry* registry = Define("test.registry.keys");
  ASSERT_NE(registry, nullptr);
  char text[] = "transient";
  ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId(text), _classType, &_first).IsOk());
  // Overwrites the nine letters and leaves the closing zero, so an entry still pointing at text
  // would no longer be found as "transient".
  std::memcpy(text, "xxxxxxxxx", 9);
  EXPECT_EQ(Held(registry, "transient"), _first);
  const host::RegistryEntryView entry = host::GetEntryAt(registry, 0);
  EXPECT_EQ(entry._id.GetView(), "transient");
  EXPECT_TRUE(entry._id.OwnsChars());
  ASSERT_TRUE(RegistryInterface::EraseEntry(registry, MakeId("transient")).IsOk());
}

TEST_F(RegistryTest, DefineReturnsTheExistingRegistryAndRefusesAnotherElementType)
{
  // A null element type leaves the type open; the next definition with a type fills it in, and
  // after that a different one is refused.
  Registry* untyped = host::DefineRegistry(MakeId("test.registry.define"), nullptr);
  ASSERT_NE(untyped, nullptr);
  EXPECT_EQ(host::GetRegistryElementType(untyped), nullptr);
  EXPECT_EQ(Define("test.registry.define"), untyped);
  EXPECT_EQ(host::GetRegistryElementType(untyped), _classType);
  EXPECT_EQ(host::FindRegistryById(MakeId("test.registry.define")), untyped);
  EXPECT_EQ(host::DefineRegistry(MakeId("test.registry.define"), DataTypeLibInterface::GetDataTypeType()), nullptr);
  EXPECT_TRUE(SystemInterface::GetCurrentError().Is(IllegalArgumentId()));
  SystemInterface::SetCurrentError(Error());

  Bool listed = false;
  for (Int i = 0; i < host::GetRegistryCount(); ++i)
    listed = listed || host::GetRegistryAt(i) == untyped;
  EXPECT_TRUE(listed);
  EXPECT_EQ(host::GetRegistryId(untyped).GetView(), "test.registry.define");
}

TEST_F(RegistryTest, IterationSeesEntriesInInsertionOrder)
{
  Registry* registry = Define("test.registry.order");
  ASSERT_NE(registry, nullptr);
  // Neither ascending nor descending, so a registry that sorted its ids would not give "cab".
  for (const char* id : {"c", "a", "b"})
    ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId(id), _classType, &_first).IsOk());
  std::string order;
  for (Int i = 0; i < host::GetEntryCount(registry); ++i)
  {
    const host::RegistryEntryView entry = host::GetEntryAt(registry, i);
    order += entry._id.GetView();
    EXPECT_EQ(entry._type, _classType);
    EXPECT_EQ(*static_cast<const ClassObject* const*>(entry._value), _first);
  }
  EXPECT_EQ(order, "cab");
  // Index 3 is one past the last of three entries and gives a view with a null value.
  EXPECT_EQ(host::GetEntryAt(registry, 3)._value, nullptr);
  for (const char* id : {"c", "a", "b"})
    ASSERT_TRUE(RegistryInterface::EraseEntry(registry, MakeId(id)).IsOk());
}

TEST_F(RegistryTest, AFailedInsertLeavesTheRegistryAsItWasAndLeaksNothing)
{
  Registry* registry = Define("test.registry.sweep");
  ASSERT_NE(registry, nullptr);
  ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("old"), _classType, &_first).IsOk());
  Result<void> r;
  const int runs = SweepAllocations(
    [&] {
      // Tries a replacement and then a new entry. The second insert runs only when the first
      // worked, so r keeps the first failure.
      r = RegistryInterface::InsertEntry(registry, MakeId("old"), _classType, &_second);
      if (r.IsOk())
        r = RegistryInterface::InsertEntry(registry, MakeId("new"), _classType, &_second);
    },
    [&](bool faulted) {
      if (faulted)
      {
        EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
        // Whichever insert failed, "new" must be absent: it was either not tried or not completed.
        EXPECT_EQ(RegistryInterface::FindEntry(registry, MakeId("new"), nullptr), nullptr);
      }
      else
        EXPECT_EQ(Held(registry, "new"), _second);
      // r lives across the runs, so the error it holds is let go before the next one starts.
      r = Result<void>();
      // Put the registry back as it was for the next run.
      (void)RegistryInterface::EraseEntry(registry, MakeId("new"));
      // Comes after the erase because that call fails in a faulted run, where there is no "new",
      // and can leave an error of its own.
      SystemInterface::SetCurrentError(Error());
    });
  EXPECT_GE(runs, 4);
  ASSERT_TRUE(RegistryInterface::EraseEntry(registry, MakeId("old")).IsOk());
}

TEST_F(RegistryTest, ThreadsMayInsertIntoOneRegistryAtOnce)
{
  Registry* registry = Define("test.registry.threads");
  ASSERT_NE(registry, nullptr);
  // Filled before the threads start and then only read, so they need no lock for it.
  std::vector<std::string> ids;
  for (int i = 0; i < 64; ++i)
    ids.push_back("entry" + std::to_string(i));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Thread t takes t, t + 4, t + 8 and so on, 16 ids each and none twice, so 64 entries are
      // expected. Threads 1 and 3 both store _first, and 0 and 2 store _second, so the reference
      // counts are also changed from several threads.
      for (int i = t; i < 64; i += 4)
        (void)RegistryInterface::InsertEntry(registry, MakeId(ids[i]), _classType, i % 2 ? &_first : &_second);
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(host::GetEntryCount(registry), 64);
  for (const std::string& id : ids)
    ASSERT_TRUE(RegistryInterface::EraseEntry(registry, MakeId(id)).IsOk());
}

TEST_F(RegistryTest, DestroyAllRegistriesReleasesEverythingAndTheHostRegistriesCanBeRestored)
{
  Registry* registry = Define("test.registry.shutdown");
  ASSERT_NE(registry, nullptr);
  ASSERT_TRUE(RegistryInterface::InsertEntry(registry, MakeId("held"), _classType, &_first).IsOk());
  const Int before = CountOf(_first);
  // The registry pointer must not be used from here on, since it is destroyed along with the
  // host's own registries.
  host::DestroyAllRegistries();
  EXPECT_EQ(host::GetRegistryCount(), 0);
  EXPECT_EQ(RegistryInterface::FindRegistry(host::kClassRegistryId), nullptr);
  EXPECT_EQ(CountOf(_first), before - 1);
  ASSERT_TRUE(host::StartHostRegistries().IsOk());
  // The class registry must hold the host's classes again, not just exist.
  EXPECT_NE(RegistryInterface::FindEntry(RegistryInterface::FindRegistry(host::kClassRegistryId),
                                         MakeId("net.yarbo.class.errorobject"), nullptr),
            nullptr);
}

} // namespace
} // namespace yarbo::testing
