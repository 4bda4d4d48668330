// The two noise classes as the module publishes them: their records, the declaration of
// `KaleidonNoiseInterface`, their entries in the noise registry and the class registry from
// activation to unload, and the objects and method tables other modules get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/objects/classes.h"
#include "host/objects/interfaces.h"
#include "host/registry/registries.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/harness/live_blocks.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/definitions.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/object_interface.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/text_interface.h"

namespace yarbo::testing {
namespace {

// Loads the module under test and follows the two noise classes from their static records through
// both registries to live objects and method tables. The index into `kClasses` ties the checks
// together: registry position, component record and expected mode are compared at the same index,
// so the table has to follow definition order. `FindClass` yields a class, the matching record
// from `NoiseComponents` yields the offset of its data, and with both a test reads the mode or
// calls the interface. The lookups need a loaded module, because unloading takes the entries out
// of both registries.
constexpr const char* kNoiseFile = "kd_programfactory_noise_impl.cpp";
constexpr Id kNoiseRegistryId = MakeId("net.yarbo.kaleidon.registry.kaleidonnoiseclasses");
constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");

// One expected class: the Id text shared by its component record, its registry entry and its class
// object, and the mode a fresh object of it must hold.
struct ClassRow
{
  const char* _id;
  Bool _compatibilityMode;
};

// In the order of their definitions.
constexpr ClassRow kClasses[] = {
  {"net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility", true},
  {"net.yarbo.kaleidon.kaleidonnoiseclass.future_version", false},
};

// Gives null for an unknown registry as well as for an absent entry; the unload test relies on the
// second case. A wrong element type is reported as a failure, but the class is still returned.
const ClassObject* FindClass(const Id& registryId, const Id& classId)
{
  const Registry* registry = host::FindRegistryById(registryId);
  DataType type = nullptr;
  const void* value = registry ? host::FindEntry(registry, classId, &type) : nullptr;
  // This return has to come before `type` is read: without an entry, `type` can still be null.
  if (!value)
    return nullptr;
  EXPECT_EQ(type->_id, kClassReferenceTypeId);
  // The entry's value is the address of a stored class pointer, not the class itself, hence the
  // extra dereference.
  return *static_cast<const ClassObject* const*>(value);
}

// Yields an empty vector when the file record is not found, so callers assert the size before they
// index. The pointers lead to the module's own records, which is what `GetComponentOffset` is
// given to find a component within a class.
std::vector<ComponentDefinition*> NoiseComponents(const ModuleUnderTest& module)
{
  std::vector<ComponentDefinition*> components;
  if (const SourceFileRecord* file = module.FindFile(kModuleId, kNoiseFile))
    for (RecordHead* record : ModuleUnderTest::Definitions(*file, RECORD_COMPONENT))
      components.push_back(static_cast<ComponentDefinition*>(record));
  return components;
}

// Works like `NoiseComponents`, but for the class entries. The downcast is valid because the
// filter lets through records of kind `RECORD_CLASS` alone.
std::vector<RegistryEntryDefinition*> NoiseEntries(const ModuleUnderTest& module)
{
  std::vector<RegistryEntryDefinition*> entries;
  if (const SourceFileRecord* file = module.FindFile(kModuleId, kNoiseFile))
    for (RecordHead* record : ModuleUnderTest::Definitions(*file, RECORD_CLASS))
      entries.push_back(static_cast<RegistryEntryDefinition*>(record));
  return entries;
}

// Unwraps the result without looking at it, so it has to run while allocations succeed. The sweep
// test builds its texts before the first fault for that reason.
CString MakeText(std::string_view text)
{
  return CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE).GetValue();
}

TEST(NoiseClasses, AreInBothRegistriesAfterActivationAndGoneAfterUnload)
{
  YARBO_LOAD_TEST_MODULE(module);
  const Registry* noise = host::FindRegistryById(kNoiseRegistryId);
  ASSERT_NE(noise, nullptr);
  // The count is asserted, not just expected, because the loop goes on to read the entries at
  // positions 0 and 1.
  ASSERT_EQ(host::GetEntryCount(noise), 2);
  for (Int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(kClasses[i]._id);
    const Id id = MakeId(kClasses[i]._id);
    EXPECT_EQ(host::GetEntryAt(noise, i)._id, id);
    const ClassObject* cls = FindClass(kNoiseRegistryId, id);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->_head._id, id);
    // Compares addresses: both registries must refer to the same class object, not to two classes
    // with equal Ids.
    EXPECT_EQ(FindClass(kClassRegistryId, id), cls);
  }
  module.Unload();
  // The registry itself is still there after the unload and can be asked for its count; what must
  // be gone are its entries.
  EXPECT_EQ(host::GetEntryCount(noise), 0);
  for (const ClassRow& row : kClasses)
    EXPECT_EQ(FindClass(kClassRegistryId, MakeId(row._id)), nullptr) << row._id;
}

TEST(NoiseClasses, LoadAndUnloadLeaveNothingBehind)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  // Both counts come from the same helper, so whatever it does to the registries weighs equally on
  // each side of the comparison.
  const Int before = LiveBlocksWithFreshRegistries();
  {
    // The inner block ends the lifetime of `module` before the second count is taken.
    YARBO_LOAD_TEST_MODULE(module);
  }
  EXPECT_EQ(LiveBlocksWithFreshRegistries(), before);
}

TEST(NoiseClasses, ObjectsReportTheirClassesModeAndCopiesKeepIt)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<ComponentDefinition*> components = NoiseComponents(module);
  ASSERT_EQ(components.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(kClasses[i]._id);
    const ClassObject* cls = FindClass(kNoiseRegistryId, MakeId(kClasses[i]._id));
    ASSERT_NE(cls, nullptr);
    // The offset depends on the class and on the component, so it is asked for with the record at
    // the same index as the class.
    const Int offset = ClassInterface::GetComponentOffset(cls, *components[i]);
    ASSERT_GE(offset, kFirstComponentOffset);
    Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
    ASSERT_TRUE(object.IsOk());
    // The component's data is a single `Bool`, as the record test checks, so the mode can be read
    // directly at the offset.
    EXPECT_EQ(*object.GetValue().GetComponent<Bool>(offset), kClasses[i]._compatibilityMode);
    Result<ObjectRef> clone = ObjectInterface::Clone(object.GetValue().Get(), YARBO_HERE);
    ASSERT_TRUE(clone.IsOk());
    EXPECT_EQ(*clone.GetValue().GetComponent<Bool>(offset), kClasses[i]._compatibilityMode);
    // `other` comes from the same class and so has the right mode before the copy. The check after
    // `CopyFrom` shows that copying keeps the value.
    Result<ObjectRef> other = ClassInterface::Create(cls, YARBO_HERE);
    ASSERT_TRUE(other.IsOk());
    EXPECT_TRUE(ObjectInterface::CopyFrom(other.GetValue().Get(), object.GetValue().Get()).IsOk());
    EXPECT_EQ(*other.GetValue().GetComponent<Bool>(offset), kClasses[i]._compatibilityMode);
  }
}

// Each slot is told apart by what it does; the code slot also shows the object's mode.
TEST(NoiseClasses, TheMethodTableHoldsTheFourMethodsInSlotOrder)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<ComponentDefinition*> components = NoiseComponents(module);
  ASSERT_EQ(components.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(kClasses[i]._id);
    const ClassObject* cls = FindClass(kNoiseRegistryId, MakeId(kClasses[i]._id));
    ASSERT_NE(cls, nullptr);
    // Only the part of the table that belongs to this interface is returned, so slots count from 0
    // here whatever other interfaces the class has.
    const MethodEntry* part = ClassInterface::FindMTable(&cls->_head, KaleidonNoiseInterface::kId);
    ASSERT_NE(part, nullptr);
    // All four slots must carry the distance from the object to this component's data; a slot with
    // another value would make its method work on the wrong bytes.
    for (Int slot = 0; slot < KaleidonNoiseInterface::kSlotCount; ++slot)
      EXPECT_EQ(part[slot]._adjust, ClassInterface::GetComponentOffset(cls, *components[i]));
    Result<ObjectRef> created = ClassInterface::Create(cls, YARBO_HERE);
    ASSERT_TRUE(created.IsOk());
    const ObjectHeader* noise = created.GetValue().Get();

    // Slot 2: the call statement.
    UInt32 flags = 3;
    const Id snoise3d = MakeId("net.yarbo.kaleidon.noise.snoise3d");
    Result<CString> call =
      KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(noise, snoise3d, flags, MakeText("float n"), MakeText("p"));
    ASSERT_TRUE(call.IsOk());
    // The statement is the target, " = ", the function name and the arguments in parentheses. The
    // space between the semicolon and the line break belongs to the expected text.
    EXPECT_EQ(call.GetValue().GetView(), "float n = SNoise3d(p); \n");
    // `flags` goes in as 3 and is written back as 0. The next call, for the closure, receives this
    // cleared value.
    EXPECT_EQ(flags, 0u);

    // Slot 3: the closure.
    NoiseFunctionSet functions;
    ASSERT_TRUE(KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, functions, snoise3d, flags).IsOk());
    // SNoise3d brings no other function along, so the set holds just the requested one and
    // `GetFirst` is enough to check it.
    ASSERT_EQ(functions.GetCount(), 1);
    EXPECT_EQ(functions.GetFirst()->_key._noiseId, snoise3d);

    // Slot 0: the code, in the generation the class selects.
    CString code;
    // Uses the set filled by slot 3, so the closure has to be built first. There is no result to
    // test; the text in `code` is the only evidence.
    KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, functions, 0, code);
    // The two generations shift the point differently: in compatibility mode only x moves by
    // `ARTIFACT_OFFSET`, otherwise all three components do. Finding the expected line shows which
    // mode the method read from the object.
    const std::string_view offset =
      kClasses[i]._compatibilityMode ? "\tp.x += ARTIFACT_OFFSET; \n" : "\tp += vec3(ARTIFACT_OFFSET); \n";
    EXPECT_NE(code.GetView().find("SNoise3d"), std::string_view::npos) << code.GetView();
    EXPECT_NE(code.GetView().find(offset), std::string_view::npos) << code.GetView();

    // Slot 1: the texture; row 0 channel w begins with the cell permutation.
    constexpr Int kWidth = 256;
    // Four rows of 256 texels with four words each make 4096 words. The all-ones fill differs from
    // the expected 225, so a word that was not written cannot pass.
    std::vector<UInt32> texels(4 * kWidth * 4, 0xffffffffu);
    NoiseLayerSet layers;
    ASSERT_TRUE(layers.Insert(NoiseLayerEntry{1, 8}).IsOk());
    const FbmTableSet fbmTables;
    ASSERT_TRUE(KaleidonNoiseInterface::ProgramFactoryInitNoiseData(noise, kWidth, 1, kWidth * 16, layers, fbmTables,
                                                                    texels.data())
                  .IsOk());
    // Each texel has four words, x to w, so index 3 is channel w of the first texel in row 0.
    EXPECT_EQ(texels[3], 225u);
  }
}

// Every allocation of each slot's call failing in turn, through the loaded module's method
// table: the statement and the code lose whole pieces at most, the closure and the texture
// report out of memory or succeed, and nothing leaks.
TEST(NoiseClasses, CallsThroughTheMethodTableUnderEveryAllocationFailureLeakNothing)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (const ClassRow& row : kClasses)
  {
    SCOPED_TRACE(row._id);
    const ClassObject* cls = FindClass(kNoiseRegistryId, MakeId(row._id));
    ASSERT_NE(cls, nullptr);
    Result<ObjectRef> created = ClassInterface::Create(cls, YARBO_HERE);
    ASSERT_TRUE(created.IsOk());
    const ObjectHeader* noise = created.GetValue().Get();
    const Id turbulence = MakeId("net.yarbo.kaleidon.noise.turbulence4d");
    // Both texts exist before the sweeps begin, so the failing allocations are those of the calls
    // and not of their arguments.
    const CString target = MakeText("float n"), arguments = MakeText("data, p, 2.0");
    const Id outOfMemory = GetHostErrorClassId(HostError::OutOfMemory);

    // `flags` is set to 3 anew in each call because the method writes to it; a shared variable
    // would give later runs a different input.
    const auto call = [&] {
      UInt32 flags = 3;
      return KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(noise, turbulence, flags, target, arguments);
    };
    // Taken without faults as the yardstick for the sweep. The text is copied into a string
    // because the result that owns it dies at the end of this statement.
    const std::string complete(call().GetValue().GetView());
    testing::SweepAllocations(
      [&] {
        const Result<CString> statement = call();
        ASSERT_TRUE(statement.IsOk());
        // A failed allocation may shorten the statement but must not turn it into an error, so
        // success is required above and the length has only an upper bound.
        EXPECT_LE(statement.GetValue().GetLength(), static_cast<Int>(complete.size()));
      },
      [](bool) {});

    testing::SweepAllocations(
      [&] {
        // Declared inside the callback so that each run starts with an empty set and frees it
        // again before the run ends.
        NoiseFunctionSet functions;
        const Result<void> added =
          KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, functions, turbulence, 3);
        if (!added.IsOk())
        {
          EXPECT_TRUE(added.GetError().Is(outOfMemory));
          // After a failed closure no code is generated from the set; the run ends here and only
          // its leak check remains.
          return;
        }
        CString code;
        KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, functions, 3, code);
      },
      [](bool) {});

    constexpr Int kWidth = 256;
    std::vector<UInt32> texels(8 * kWidth * 4);
    NoiseLayerSet layers;
    // The layers are inserted before the sweep, which keeps their allocations out of it.
    ASSERT_TRUE(layers.Insert(NoiseLayerEntry{1, 8}).IsOk());
    ASSERT_TRUE(layers.Insert(NoiseLayerEntry{2, 4}).IsOk());
    const FbmTableSet fbmTables;
    testing::SweepAllocations(
      [&] {
        const Result<void> filled = KaleidonNoiseInterface::ProgramFactoryInitNoiseData(
          noise, kWidth, 3, kWidth * 16, layers, fbmTables, texels.data());
        EXPECT_TRUE(filled.IsOk() || filled.GetError().Is(outOfMemory));
      },
      [](bool) {});
  }
}

TEST(NoiseClasses, TheInterfaceIsDeclaredWithItsFourMethodNames)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<RecordHead*> interfaces = module.Declarations(kPrivateId, RECORD_INTERFACE);
  // Exactly one interface is required, since everything below reads the first element.
  ASSERT_EQ(interfaces.size(), 1u);
  const auto& declaration = *static_cast<const InterfaceDeclaration*>(interfaces[0]);
  EXPECT_EQ(declaration._id, MakeId("net.yarbo.kaleidon.interface.kaleidonnoise"));
  EXPECT_EQ(declaration._flags, 0x30000000u | RECORD_FLAG_DECLARATION | INTERFACE_FLAG_SINGLE_BASE);
  EXPECT_STREQ(declaration._name, "yarbo.KaleidonNoiseInterface");
  ASSERT_EQ(GetInterfaceBaseCount(declaration), 1);
  EXPECT_EQ(GetInterfaceBase(declaration, 0)->_id, ObjectInterface::kId);
  constexpr const char* kNames[] = {
    "ProgramFactoryAddNoiseCode@ac1f6299ffd1aad9",
    "ProgramFactoryInitNoiseData@dc2810b03f022273",
    "ProgramFactoryAddNoiseCall@46ec3a069bcf2dd1",
    "ProgramFactoryAddNoiseFunction@486fd1b2116367af",
  };
  // The names lie one after another in a single block, each closed by a zero. Stepping by the
  // length plus 1 lands on the first character of the next name.
  const char* name = declaration._methodNames;
  for (const char* expected : kNames)
  {
    EXPECT_STREQ(name, expected);
    name += std::char_traits<char>::length(name) + 1;
  }
  EXPECT_EQ(*name, '\0') << "the list ends with an empty name";
  // The host reads the same four slots from it.
  ASSERT_NE(host::FindInterfaceDeclaration(declaration._id), nullptr);
  EXPECT_EQ(host::GetInterfaceSlotCount(declaration), 4);
  for (Int slot = 0; slot < 4; ++slot)
    EXPECT_EQ(host::GetInterfaceMethodName(declaration, slot), kNames[slot]);

  // The first `register` file declares the interface, the registry and the two classes.
  const SourceFileRecord* file = module.FindFile(kPrivateId, "register");
  ASSERT_NE(file, nullptr);
  // The mask limits the comparison to the low 16 bits on both sides, so higher flag bits of the
  // file record do not matter here.
  EXPECT_EQ(file->_flags & 0xffff, 256u | (RECORD_FLAG_DEFINITION & 0xffff));
  std::vector<std::string> order;
  // Walks the declarations of the whole module in order and keeps those owned by this file, so the
  // expected list shows their order relative to each other.
  for (RecordHead* record : host::DeclarationsInOrder(*module.FindRecord(kPrivateId)))
    if (record->_owner == file)
    {
      order.push_back(std::to_string(record->_kind) + " " + std::string(View(record->_id)));
      // The interface record is left out because it carries more flags, which were compared above.
      if (record->_kind != RECORD_INTERFACE)
      {
        EXPECT_EQ(record->_flags, RECORD_FLAG_DECLARATION) << View(record->_id);
      }
    }
  EXPECT_EQ(order, (std::vector<std::string>{"1 net.yarbo.kaleidon.interface.kaleidonnoise",
                                             "11 net.yarbo.kaleidon.registry.kaleidonnoiseclasses",
                                             "6 net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility",
                                             "6 net.yarbo.kaleidon.kaleidonnoiseclass.future_version"}));
}

TEST(NoiseClasses, ComponentAndEntryRecordsStandInOrderWithTheirFields)
{
  YARBO_LOAD_TEST_MODULE(module);
  const SourceFileRecord* file = module.FindFile(kModuleId, kNoiseFile);
  ASSERT_NE(file, nullptr);
  // A component and its class entry share one Id, so the kind number is put in front: 5 is the
  // component and 6 the class entry that follows it.
  std::vector<std::string> order;
  for (RecordHead* record : host::DefinitionsOf(*file))
    order.push_back(std::to_string(record->_kind) + " " + std::string(View(record->_id)));
  EXPECT_EQ(order, (std::vector<std::string>{"5 net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility",
                                             "6 net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility",
                                             "5 net.yarbo.kaleidon.kaleidonnoiseclass.future_version",
                                             "6 net.yarbo.kaleidon.kaleidonnoiseclass.future_version"}));

  const std::vector<ComponentDefinition*> components = NoiseComponents(module);
  ASSERT_EQ(components.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
  {
    const ComponentDefinition& c = *components[i];
    SCOPED_TRACE(View(c._id));
    ASSERT_EQ(c._interfaceCount, 1);
    EXPECT_EQ(c._interfaces[0], KaleidonNoiseInterface::kId);
    EXPECT_EQ(c._dataSize, static_cast<Int>(sizeof(Bool)));
    EXPECT_EQ(c._dataAlignment, static_cast<Int>(alignof(Bool)));
    EXPECT_EQ(c._componentFlags, 176u);
    EXPECT_EQ(c._extra, 8u);
    // The record's order: init, nothing, success, nothing, copy, filler, success, nothing, success.
    const ComponentCallbacks& k = c._callbacks;
    // Starts as the opposite of the expected mode, so the check after the call passes only if the
    // init function wrote the value. For the first class that is false turning into true.
    Bool data = !kClasses[i]._compatibilityMode;
    k._construct(&data);
    EXPECT_EQ(data, kClasses[i]._compatibilityMode);
    // These three callbacks must be one and the same function, so calling it once through
    // `_destruct` covers all of them. The casts allow the addresses to be compared as plain
    // pointers.
    EXPECT_EQ(reinterpret_cast<void*>(k._destruct), reinterpret_cast<void*>(k._reset));
    EXPECT_EQ(reinterpret_cast<void*>(k._destruct), reinterpret_cast<void*>(k._end));
    k._destruct(&data);
    EXPECT_EQ(data, kClasses[i]._compatibilityMode);
    EXPECT_EQ(reinterpret_cast<void*>(k._prepare), reinterpret_cast<void*>(k._start));
    EXPECT_EQ(reinterpret_cast<void*>(k._prepare), reinterpret_cast<void*>(k._describe));
    EXPECT_TRUE(k._prepare(&data).IsOk());
    // The destination starts out different from the source, so equality afterwards proves that the
    // copy took place. The destination is the first argument.
    Bool copy = !data;
    EXPECT_TRUE(k._copy(&copy, &data).IsOk());
    EXPECT_EQ(copy, data);
    EXPECT_NE(k._fillMethodTable, nullptr);
    // Both classes use one filler, whereas their init functions must differ, as checked after the
    // loop. That function is what gives each class its mode.
    EXPECT_EQ(reinterpret_cast<void*>(k._fillMethodTable),
              reinterpret_cast<void*>(components[0]->_callbacks._fillMethodTable));
  }
  EXPECT_NE(reinterpret_cast<void*>(components[0]->_callbacks._construct),
            reinterpret_cast<void*>(components[1]->_callbacks._construct));

  const std::vector<RegistryEntryDefinition*> entries = NoiseEntries(module);
  ASSERT_EQ(entries.size(), 2u);
  for (const RegistryEntryDefinition* entry : entries)
  {
    SCOPED_TRACE(View(entry->_id));
    EXPECT_EQ(entry->_registryId, kNoiseRegistryId);
    EXPECT_EQ(entry->_key, entry->_id) << "the Id it was entered under";
    EXPECT_EQ(entry->_heldType->_id, kClassReferenceTypeId);
    // The record holds the class pointer itself, while a registry entry holds the address of such
    // a pointer; `FindClass` has already removed that extra level.
    EXPECT_EQ(static_cast<const ClassObject*>(entry->_heldValue), FindClass(kNoiseRegistryId, entry->_id));
    // Start and end functions are shared by both entries, but each entry has its own creator.
    EXPECT_EQ(entry->_start, entries[0]->_start);
    EXPECT_EQ(entry->_end, entries[0]->_end);
  }
  EXPECT_NE(entries[0]->_creator, entries[1]->_creator);
}

} // namespace
} // namespace yarbo::testing
