// The default projection class as the loaded module publishes it: its records, the declaration
// of `KaleidonProjectionInterface`, its entries in the projection registry and the class
// registry from activation to unload, and the objects and method tables other modules get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/memory/allocator.h"
#include "host/objects/classes.h"
#include "host/objects/interfaces.h"
#include "host/registry/registries.h"
#include "projection/kd_projection_matrices.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/harness/live_blocks.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/projection/projection_cases.h"
#include "yarbo/definitions.h"
#include "yarbo/kaleidon_projection.h"
#include "yarbo/object_interface.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::testing {
namespace {

constexpr const char* kProjectionFile = "kd_projection_impl.cpp";
// The class is filed under this Id in the projection registry and in the class registry alike,
// which is why FindClass needs only the registry's Id.
constexpr Id kClassId = MakeId("net.yarbo.kaleidon.class.defaultprojection");
constexpr Id kProjectionRegistryId = MakeId("net.yarbo.kaleidon.registry.kaleidonprojectionclasses");
constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");
// Declarations of the interface and the registry are looked up under this Id; the definitions of
// the source file are looked up under kModuleId.
constexpr const char* kKaleidonId = "net.yarbo.kaleidon.framework";

// The position in this array is the slot number, so the order matters as much as the spelling. The
// part after the @ belongs to the name and is compared too.
constexpr const char* kMethodNames[] = {
  "Init@22ba166ff95ab77",
  "MatrixFrustumRHS@9d968a18bb29eac9",
  "MatrixFrustumLHS@9d968a18bb29eac9",
  "MatrixPerspectiveRHS@7cb20b916fb0662d",
  "MatrixPerspectiveRHSFov90Deg@47fc5f1ff880fb9b",
  "MatrixPerspectiveLHS@7cb20b916fb0662d",
  "MatrixParallelProjectionLHS@9d968a18bb29eac9",
  "MatrixParallelProjectionRHS@9d968a18bb29eac9",
  "MatrixFragCoordToScreenCoord@b10ca7703df9bef0",
  "GetScreenOrigin@4dc3e2054d181e26",
  "GetXYRange@f8e5cc99b0e4b031",
  "GetScreenDepthRange@4d6f5c64136d0c71",
  "GetFragCoordOrigin@4dc3e2054d181e26",
  "GetTextureOrigin@4dc3e2054d181e26",
  "GetTextureDepthRange@4d6f5c64136d0c71",
  "ScreenToClipSpace@8b102a0ae1a77a01",
};

using P = KaleidonProjectionInterface;

// Returns null when the registry is unknown or has no entry for the class. The registry stores a
// reference to the class, so the value found is the address of a pointer and is followed once
// more. The result is a bare pointer that keeps nothing alive.
const ClassObject* FindClass(const Id& registryId)
{
  const Registry* registry = host::FindRegistryById(registryId);
  DataType type = nullptr;
  const void* value = registry ? host::FindEntry(registry, kClassId, &type) : nullptr;
  if (!value)
    return nullptr;
  // The cast below relies on this type; a mismatch is reported here, but the function goes on.
  EXPECT_EQ(type->_id, kClassReferenceTypeId);
  return *static_cast<const ClassObject* const*>(value);
}

// Gives null when the source file has no record and also when it holds none or several of the
// kind, so a duplicate definition fails the caller's null check. Record must be the type that
// belongs to `kind`, because the cast is not verified.
template <typename Record> Record* OnlyDefinition(const ModuleUnderTest& module, UInt32 kind)
{
  const SourceFileRecord* file = module.FindFile(kModuleId, kProjectionFile);
  if (!file)
    return nullptr;
  const std::vector<RecordHead*> records = ModuleUnderTest::Definitions(*file, kind);
  return records.size() == 1 ? static_cast<Record*>(records[0]) : nullptr;
}

// The six getters of `object`, in member order.
std::vector<UInt32> Conventions(const ObjectHeader* object)
{
  return {static_cast<UInt32>(P::GetScreenOrigin(object)),     static_cast<UInt32>(P::GetXYRange(object)),
          static_cast<UInt32>(P::GetScreenDepthRange(object)), static_cast<UInt32>(P::GetFragCoordOrigin(object)),
          static_cast<UInt32>(P::GetTextureOrigin(object)),    static_cast<UInt32>(P::GetTextureDepthRange(object))};
}

// Takes the six values in the order in which Conventions returns them, so a test can compare the
// same vector before and after. `v` must hold six elements, since it is indexed without a check.
void Init(const ObjectHeader* object, const std::vector<UInt32>& v)
{
  P::Init(object, KALEIDON_ORIGIN{v[0]}, KALEIDON_XY_RANGE{v[1]}, KALEIDON_DEPTH_RANGE{v[2]}, KALEIDON_ORIGIN{v[3]},
          KALEIDON_ORIGIN{v[4]}, KALEIDON_DEPTH_RANGE{v[5]});
}

// Creates an object through the registered class, the way another module would. On failure it
// records the test failure and returns an empty reference, so callers check the reference before
// using it.
ObjectRef CreateProjection()
{
  const ClassObject* cls = FindClass(kProjectionRegistryId);
  EXPECT_NE(cls, nullptr);
  // An EXPECT does not leave the function, and ASSERT cannot be used in one that returns a value,
  // hence the explicit exit.
  if (!cls)
    return ObjectRef();
  Result<ObjectRef> created = ClassInterface::Create(cls, YARBO_HERE);
  EXPECT_TRUE(created.IsOk());
  return created.IsOk() ? std::move(created.GetValue()) : ObjectRef();
}

TEST(ProjectionClass, IsInBothRegistriesAfterActivationAndGoneAfterUnload)
{
  YARBO_LOAD_TEST_MODULE(module);
  const Registry* projections = host::FindRegistryById(kProjectionRegistryId);
  ASSERT_NE(projections, nullptr);
  ASSERT_EQ(host::GetEntryCount(projections), 1);
  const ClassObject* cls = FindClass(kProjectionRegistryId);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->_head._id, kClassId);
  // Both registries must lead to the very same class object, not to two equal ones.
  EXPECT_EQ(FindClass(kClassRegistryId), cls);
  module.Unload();
  // The registry itself is still there after the unload and only its entry is gone. The class
  // pointer from above must not be followed any more.
  EXPECT_EQ(host::GetEntryCount(projections), 0);
  EXPECT_EQ(FindClass(kClassRegistryId), nullptr);
}

TEST(ProjectionClass, LoadAndUnloadLeaveNothingBehind)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  const Int before = LiveBlocksWithFreshRegistries();
  {
    YARBO_LOAD_TEST_MODULE(module);
    // Declared after the module, so it is released first, while the code of its class is still
    // loaded. The inner scope ends both before the second count.
    ObjectRef object = CreateProjection();
    Init(object.Get(), {1, 2, 0, 1, 1, 0});
  }
  EXPECT_EQ(LiveBlocksWithFreshRegistries(), before);
}

TEST(ProjectionClass, ObjectsStartWithTheDefaultsAndInitStoresAnyValues)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ObjectRef object = CreateProjection();
  ASSERT_TRUE(object);
  EXPECT_EQ(Conventions(object.Get()), (std::vector<UInt32>{0, 1, 1, 0, 0, 1}));
  // Values beyond the named constants, up to 0xFFFFFFFF, must come back unchanged, since Init
  // stores without checking. The last row returns to the defaults, so nothing of the earlier rows
  // may stick.
  const std::vector<std::vector<UInt32>> rows = {
    {1, 0, 0, 1, 1, 0}, {2, 3, 4, 5, 6, 7}, {7, 0xFFFFFFFF, 2, 0xFFFFFFFF, 7, 0xFFFFFFFF}, {0, 1, 1, 0, 0, 1}};
  for (const std::vector<UInt32>& row : rows)
  {
    Init(object.Get(), row);
    EXPECT_EQ(Conventions(object.Get()), row);
  }
}

TEST(ProjectionClass, CopiesKeepTheSixConventions)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ObjectRef object = CreateProjection();
  ASSERT_TRUE(object);
  // Each value differs from the default in its place, so a copy that was only constructed and
  // never filled would be noticed.
  const std::vector<UInt32> values = {1, 9, 0, 7, 0xFFFFFFFF, 2};
  Init(object.Get(), values);
  Result<ObjectRef> clone = ObjectInterface::Clone(object.Get(), YARBO_HERE);
  ASSERT_TRUE(clone.IsOk());
  EXPECT_EQ(Conventions(clone.GetValue().Get()), values);
  // This object starts with the defaults, so the values read below can only come from CopyFrom.
  const ObjectRef other = CreateProjection();
  ASSERT_TRUE(ObjectInterface::CopyFrom(other.Get(), object.Get()).IsOk());
  EXPECT_EQ(Conventions(other.Get()), values);
}

// Each slot is told apart by its result on conventions under which the builders differ.
TEST(ProjectionClass, TheMethodTableHoldsTheSixteenMethodsInSlotOrder)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ClassObject* cls = FindClass(kProjectionRegistryId);
  ASSERT_NE(cls, nullptr);
  const auto* component = OnlyDefinition<ComponentDefinition>(module, RECORD_COMPONENT);
  ASSERT_NE(component, nullptr);
  // The part of the class's method table that serves this interface, with one entry per slot.
  const MethodEntry* part = ClassInterface::FindMTable(&cls->_head, P::kId);
  ASSERT_NE(part, nullptr);
  for (Int slot = 0; slot < P::kSlotCount; ++slot)
  {
    EXPECT_NE(part[slot]._function, nullptr) << slot;
    // All slots are implemented by the same component, so each carries the same adjustment: the
    // offset of that component's data within the object.
    EXPECT_EQ(part[slot]._adjust, ClassInterface::GetComponentOffset(cls, *component)) << slot;
  }

  const ObjectRef object = CreateProjection();
  ASSERT_TRUE(object);
  const ObjectHeader* o = object.Get();
  // Screen and texture get different origins and different depth ranges, so a method that consults
  // the wrong target's conventions gives a different matrix.
  const std::vector<UInt32> values = {1, 5, 0, 6, 0, 7};
  Init(o, values);
  EXPECT_EQ(Conventions(o), values);
  // The same six conventions as plain data, in member order. The matrix functions called directly
  // on it give the expected results for the calls that go through the method table.
  const DefaultProjectionImpl local = {KALEIDON_ORIGIN{1}, KALEIDON_XY_RANGE{5}, KALEIDON_DEPTH_RANGE{0},
                                       KALEIDON_ORIGIN{6}, KALEIDON_ORIGIN{0},   KALEIDON_DEPTH_RANGE{7}};
  constexpr auto kScreen = KALEIDON_PROJECTION_TARGET::SCREEN;
  const auto kTexture = KALEIDON_PROJECTION_TARGET::TEXTURE;
  Vector4d outModule, outLocal;
  // The window from -1 to 3 and 0 to 2 is off centre, so the elements that are zero for a
  // symmetric window take part in the comparison.
  ExpectMatrixEq(P::MatrixFrustumRHS(o, kScreen, -1, 3, 0, 2, 1, 5, &outModule),
                 MatrixFrustumRHS(local, kScreen, -1, 3, 0, 2, 1, 5, &outLocal));
  ExpectVectorEq(outModule, outLocal);
  ExpectMatrixEq(P::MatrixFrustumLHS(o, kTexture, -1, 3, 0, 2, 1, 5, nullptr),
                 MatrixFrustumLHS(local, kTexture, -1, 3, 0, 2, 1, 5, nullptr));
  ExpectMatrixEq(P::MatrixPerspectiveRHS(o, kScreen, 1.0, 1.5, 0.5, 9, nullptr),
                 MatrixPerspectiveRHS(local, kScreen, 1.0, 1.5, 0.5, 9, nullptr));
  // Elements are numbered column by column: 11 is column 2, row 3. Aspect 2 gives 0.5, screen
  // origin 1 makes the y scale -1, and near 1 with far 3 gives -3/(3-1) = -1.5 both for element 10
  // and, as -3*1/(3-1), for element 14.
  ExpectMatrixEq(P::MatrixPerspectiveRHSFov90Deg(o, kScreen, 2, 1, 3, &outModule),
                 MatrixWith({{0, 0.5}, {5, -1.0}, {10, -1.5}, {11, -1.0}, {14, -1.5}}));
  ExpectVectorEq(outModule, {6, -2, 4, 1});
  ExpectMatrixEq(P::MatrixPerspectiveLHS(o, kTexture, 1.0, 1.5, 0.5, 9, nullptr),
                 MatrixPerspectiveLHS(local, kTexture, 1.0, 1.5, 0.5, 9, nullptr));
  // The width of 4 gives 2/4 = 0.5. Depth runs from 0 to 1 here: the scale is 1/(3-1) = 0.5 and
  // the offset -1/(3-1) = -0.5. The right-handed variant below differs in the sign of the scale
  // alone.
  ExpectMatrixEq(P::MatrixParallelProjectionLHS(o, kScreen, -2, 2, -1, 1, 1, 3, &outModule),
                 MatrixWith({{0, 0.5}, {5, -1.0}, {10, 0.5}, {14, -0.5}, {15, 1.0}}));
  ExpectVectorEq(outModule, {0, -2, 0, 1});
  ExpectMatrixEq(P::MatrixParallelProjectionRHS(o, kScreen, -2, 2, -1, 1, 1, 3, nullptr),
                 MatrixWith({{0, 0.5}, {5, -1.0}, {10, -0.5}, {14, -0.5}, {15, 1.0}}));
  // With mode 1 the matrix maps y to 480 - y, so 20 becomes 460; the width does not appear in the
  // result.
  ExpectMatrixEq(P::MatrixFragCoordToScreenCoord(o, 1, 640, 480),
                 MatrixWith({{0, 1.0}, {5, -1.0}, {10, 1.0}, {13, 480.0}, {15, 1.0}}));
  // y is 2*20/480 - 1 = -11/12, which has no exact double, so one unit in the last place is
  // allowed. Depth 0.25 passes unchanged under screen depth range 0.
  ExpectVectorEq(P::ScreenToClipSpace(o, Vector3d{10, 20, 0.25}, 640, 480, 0), {-0.96875, -11.0 / 12.0, 0.25, 1.0}, 1);
}

TEST(ProjectionClass, TheInterfaceIsDeclaredWithItsSixteenMethodNames)
{
  YARBO_LOAD_TEST_MODULE(module);
  const InterfaceDeclaration* declaration = nullptr;
  for (RecordHead* record : module.Declarations(kKaleidonId, RECORD_INTERFACE))
    if (record->_id == P::kId)
      declaration = static_cast<const InterfaceDeclaration*>(record);
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(declaration->_id, MakeId("net.yarbo.kaleidon.interface.kaleidonprojection"));
  // Both bits of the mask have to be set; the other flag bits are left open.
  EXPECT_EQ(declaration->_flags & 0x30000000u, 0x30000000u);
  EXPECT_STREQ(declaration->_name, "yarbo.KaleidonProjectionInterface");
  ASSERT_EQ(GetInterfaceBaseCount(*declaration), 1);
  EXPECT_EQ(GetInterfaceBase(*declaration, 0)->_id, ObjectInterface::kId);
  EXPECT_EQ(host::GetInterfaceSlotCount(*declaration), 16);
  // The names lie one after another in a single block of characters, each with its terminating
  // zero, and an empty name closes the list.
  const char* name = declaration->_methodNames;
  for (const char* expected : kMethodNames)
  {
    EXPECT_STREQ(name, expected);
    // The extra 1 steps over the terminating zero to the first character of the next name.
    name += std::char_traits<char>::length(name) + 1;
  }
  EXPECT_EQ(*name, '\0') << "the list ends with an empty name";
  EXPECT_EQ(host::GetInterfaceSlotCount(*declaration), 16);
  for (Int slot = 0; slot < 16; ++slot)
    EXPECT_EQ(host::GetInterfaceMethodName(*declaration, slot), kMethodNames[slot]);
}

TEST(ProjectionClass, ComponentAndEntryRecordsStandInOrderWithTheirFields)
{
  YARBO_LOAD_TEST_MODULE(module);
  const SourceFileRecord* file = module.FindFile(kModuleId, kProjectionFile);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->_flags & 0xffff, RECORD_FLAG_DEFINITION & 0xffff);
  std::vector<std::string> order;
  // Component and registry entry share one Id, so the kind number is put in front to tell them
  // apart and to pin their order.
  for (RecordHead* record : host::DefinitionsOf(*file))
    order.push_back(std::to_string(record->_kind) + " " + std::string(View(record->_id)));
  EXPECT_EQ(order, (std::vector<std::string>{"5 net.yarbo.kaleidon.class.defaultprojection",
                                             "6 net.yarbo.kaleidon.class.defaultprojection"}));

  const auto* c = OnlyDefinition<ComponentDefinition>(module, RECORD_COMPONENT);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->_interfaceCount, 1);
  EXPECT_EQ(c->_interfaces[0], P::kId);
  // Six values of four bytes each, which is why plain arrays of six UInt32 can stand in for the
  // component's data below.
  EXPECT_EQ(c->_dataSize, 24);
  EXPECT_EQ(c->_dataAlignment, 4);
  EXPECT_EQ(c->_componentFlags, 368u);
  // The record's order: construct, nothing, success, nothing, copy, filler, success, nothing,
  // success in the place of the member description.
  const ComponentCallbacks& k = c->_callbacks;
  // Filled with nines, a value that is no default, so that each element the constructor failed to
  // write would show.
  UInt32 data[6] = {9, 9, 9, 9, 9, 9};
  k._construct(&data);
  EXPECT_EQ(std::vector<UInt32>(data, data + 6), (std::vector<UInt32>{0, 1, 1, 0, 0, 1}));
  // A null pointer must be tolerated: the call has to return without writing.
  k._construct(nullptr);
  // The callbacks have different types, so their addresses are compared as untyped pointers. Equal
  // addresses mean that one function serves several places of the record.
  EXPECT_EQ(reinterpret_cast<void*>(k._destruct), reinterpret_cast<void*>(k._reset));
  EXPECT_EQ(reinterpret_cast<void*>(k._destruct), reinterpret_cast<void*>(k._end));
  // Destruction has nothing to release and must leave the six values as they were.
  k._destruct(&data);
  EXPECT_EQ(std::vector<UInt32>(data, data + 6), (std::vector<UInt32>{0, 1, 1, 0, 0, 1}));
  EXPECT_EQ(reinterpret_cast<void*>(k._prepare), reinterpret_cast<void*>(k._start));
  EXPECT_EQ(reinterpret_cast<void*>(k._prepare), reinterpret_cast<void*>(k._describe));
  EXPECT_TRUE(k._describe(nullptr).IsOk()) << "the description succeeds and reports no member";
  UInt32 copy[6] = {};
  const UInt32 source[6] = {7, 6, 5, 4, 3, 0xFFFFFFFF};
  EXPECT_TRUE(k._copy(copy, source).IsOk());
  EXPECT_EQ(std::vector<UInt32>(copy, copy + 6), std::vector<UInt32>(source, source + 6));
  EXPECT_NE(k._fillMethodTable, nullptr);

  const auto* entry = OnlyDefinition<RegistryEntryDefinition>(module, RECORD_CLASS);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->_registryId, kProjectionRegistryId);
  EXPECT_EQ(entry->_key, kClassId) << "the Id it was entered under";
  EXPECT_EQ(entry->_heldType->_id, kClassReferenceTypeId);
  // The entry holds the class object directly, while FindClass has already followed the reference
  // stored in the registry.
  EXPECT_EQ(static_cast<const ClassObject*>(entry->_heldValue), FindClass(kProjectionRegistryId));
  EXPECT_NE(entry->_creator, nullptr);
}

// The entry's own start and end callbacks, driven again after activation.
class ProjectionEntryTest : public ::testing::Test
{
protected:
  // A failed ASSERT or a skip in here keeps the test body from running, so the tests can use both
  // record pointers without checking them.
  void SetUp() override
  {
    if (ModuleUnderTest::CannotLoadAgain())
      GTEST_SKIP() << "this process loaded the module before; run the test alone (ctest does)";
    // Loaded here rather than in the fixture's constructor, so that the check above comes first.
    _module = std::make_unique<ModuleUnderTest>();
    ASSERT_TRUE(_module->IsLoaded());
    _entry = OnlyDefinition<RegistryEntryDefinition>(*_module, RECORD_CLASS);
    ASSERT_NE(_entry, nullptr);
    for (RecordHead* record : _module->Declarations(kKaleidonId, RECORD_REGISTRY))
      if (record->_id == kProjectionRegistryId)
        _registryDeclaration = static_cast<DeclarationRecord*>(record);
    ASSERT_NE(_registryDeclaration, nullptr);
    // The declaration's _value is the resolved registry. The test of the refused entry swaps this
    // pointer, so it is first made sure that it is the one in use.
    ASSERT_EQ(_registryDeclaration->_value, host::FindRegistryById(kProjectionRegistryId));
  }
  // Leaves the entry started, as the host expects it at unload.
  void TearDown() override
  {
    // _entry is null when SetUp skipped or failed early. The lookup keeps an entry that is still
    // registered from being started twice.
    if (_entry && !FindClass(kProjectionRegistryId))
    {
      EXPECT_TRUE(_entry->_start(*_entry).IsOk());
    }
    // The fixture's members, the module among them, are destroyed after TearDown, so the current
    // error is dropped while the module is still loaded.
    SystemInterface::SetCurrentError(Error());
  }

  // Declared first and so destroyed last. The two pointers below refer to records found through
  // this module and are valid only while it is loaded.
  std::unique_ptr<ModuleUnderTest> _module;
  RegistryEntryDefinition* _entry = nullptr;
  DeclarationRecord* _registryDeclaration = nullptr;
};

TEST_F(ProjectionEntryTest, ARefusedEntryTakesBackTheClassRegistryEntry)
{
  // Activation has already started the entry, so it is ended first to make the next start a
  // complete registration.
  EXPECT_TRUE(_entry->_end(*_entry).IsOk());
  ASSERT_EQ(FindClass(kClassRegistryId), nullptr);
  // A registry of another element type refuses class references.
  Registry* refusing = host::DefineRegistry(MakeId("net.yarbo.test.registry.uint32"),
                                            DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kUInt32TypeId));
  ASSERT_NE(refusing, nullptr);
  // The start finds its registry through this pointer, so exchanging it sends the class to the
  // refusing registry without touching the real one.
  void* resolved = std::exchange(_registryDeclaration->_value, refusing);
  // Counted after the refusing registry was created, so its own blocks belong to the baseline.
  const Int live = host::GetLiveBlockCount();
  Result<void> r = _entry->_start(*_entry);
  // Restored before the first ASSERT, which may leave the test: TearDown starts the entry again
  // and needs the real registry.
  _registryDeclaration->_value = resolved;
  ASSERT_FALSE(r.IsOk());
  EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  EXPECT_EQ(FindClass(kClassRegistryId), nullptr) << "the class registry keeps no class of a failed start";
  EXPECT_EQ(_entry->_heldValue, nullptr);
  EXPECT_TRUE(_entry->_key.IsEmpty());
  // The result and the current error may both hold on to the error object. Both are emptied before
  // the count, or its blocks would look like a leak.
  r = Result<void>(Ok());
  SystemInterface::SetCurrentError(Error());
  EXPECT_EQ(host::GetLiveBlockCount(), live);
}

// Every allocation of a registration failing in turn: an out-of-memory error and the class in
// neither registry, or a registration whose unregistration leaves nothing behind.
TEST_F(ProjectionEntryTest, RegistrationUnderAllocationFailuresLeavesNothingBehind)
{
  // Each round of the sweep expects an entry that is not started, so the registration made at
  // activation is undone first.
  EXPECT_TRUE(_entry->_end(*_entry).IsOk());
  int failures = 0;
  SweepAllocations(
    [&] {
      Result<void> r = _entry->_start(*_entry);
      if (r.IsOk())
      {
        // The class registry's refusal is not looked at: it holds the class or, when its own
        // insertion failed, nothing.
        const ClassObject* cls = FindClass(kProjectionRegistryId);
        EXPECT_NE(cls, nullptr);
        EXPECT_TRUE(FindClass(kClassRegistryId) == cls || FindClass(kClassRegistryId) == nullptr);
        // A successful round takes its registration back, so the next round begins from the same
        // state as one that failed.
        EXPECT_TRUE(_entry->_end(*_entry).IsOk());
        return;
      }
      // Counts the rounds in which the start reported an error, so that the check after the sweep
      // can tell whether the failure path ran at all.
      ++failures;
      EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory))) << ErrorText(r.GetError());
      EXPECT_EQ(FindClass(kProjectionRegistryId), nullptr);
      EXPECT_EQ(FindClass(kClassRegistryId), nullptr);
      // A failed start must not leave the class in the entry either, or a later start would begin
      // from a half-finished record.
      EXPECT_EQ(_entry->_heldValue, nullptr);
    },
    [](bool) {});
  // Without this, a sweep in which no allocation failure reached the start would pass without
  // having tested anything.
  EXPECT_GT(failures, 0);
}

} // namespace
} // namespace yarbo::testing
