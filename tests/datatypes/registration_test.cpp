// The eleven data types as the loaded module registers them: records, getters, registrations
// and their end, the shared bodies, and the declarations that lead to the registered types.
#include <gtest/gtest.h>

#include "host/memory/allocator.h"
#include "host/registry/registries.h"
#include "host/text/text.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/value_type_checker.h"
#include "yarbo/datatype_registration.h"
#include "yarbo/definitions.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/system_interface.h"

namespace yarbo::testing {
namespace {

// Loads the module into a test host and compares its registration records with what the host's
// registry answers, from loading through the end of the registrations to unloading. The records
// come from Registrations(), the registry's view from FindRegisteredType() and FindEntry(), both
// keyed by identifier. The tables kTypeIds and kTypeNames are parallel: index i means the same
// type in both, and the order is the one the module's registrations must have. Tests that count
// live blocks take their first count after loading, so what loading itself allocated is already
// part of the baseline.
const char* const kTypeIds[] = {
  "net.yarbo.kaleidon.kaleidonspecification",
  "net.yarbo.kaleidon.kaleidonprogramfactoryspecification",
  "net.yarbo.kaleidon.programfactoryuniformglobal",
  "net.yarbo.kaleidon.programfactorytextureglobal",
  "net.yarbo.kaleidon.programfactorybufferglobal",
  "net.yarbo.kaleidon.programfactoryimagebufferglobal",
  "net.yarbo.kaleidon.programfactoryparameterhandledata",
  "net.yarbo.kaleidon.programfactoryparameterhandles",
  "net.yarbo.kaleidon.programfactoryattributeinfo",
  "net.yarbo.kaleidon.framebuffertexturehandle",
  "net.yarbo.kaleidon.kaleidonfinishednotificationdata",
};

// Must stay in step with kTypeIds, because a name cannot be derived from its identifier: index 6
// pairs programfactoryparameterhandledata with
// ProgramFactoryParameterHandlesBinaryCacheParameterData.
const char* const kTypeNames[] = {
  "yarbo::KaleidonSpecification",
  "yarbo::KaleidonProgramFactorySpecification",
  "yarbo::ProgramFactoryUniformGlobal",
  "yarbo::ProgramFactoryTextureGlobal",
  "yarbo::ProgramFactoryBufferGlobal",
  "yarbo::ProgramFactoryImageBufferGlobal",
  "yarbo::ProgramFactoryParameterHandlesBinaryCacheParameterData",
  "yarbo::ProgramFactoryParameterHandlesBinaryCache",
  "yarbo::ProgramFactoryAttributeInfo",
  "yarbo::FramebufferTextureHandle",
  "yarbo::KaleidonFinishedNotificationData",
};

const Registry* DataTypeRegistry()
{
  return RegistryInterface::FindRegistry(MakeId("net.yarbo.registry.datatypes"));
}

// Walks the value definitions that the module's frame lists for one source file, in the order
// listed there. A missing file gives an empty vector and a recorded failure, so a caller that
// merely loops over the result still fails.
std::vector<DataTypeRegistration*> Registrations(const ModuleUnderTest& module)
{
  std::vector<DataTypeRegistration*> found;
  const SourceFileRecord* file = module.FindFile(kModuleId, "kd_register.cpp");
  if (!file)
  {
    // A fatal ASSERT would not compile here, since it returns without a value; the failure is
    // recorded and the empty vector returned instead.
    ADD_FAILURE() << "no source file kd_register.cpp";
    return found;
  }
  // The downcast in this loop holds as long as each value definition in kd_register.cpp is a
  // DataTypeRegistration.
  for (RecordHead* definition : ModuleUnderTest::Definitions(*file, RECORD_VALUE))
    found.push_back(static_cast<DataTypeRegistration*>(definition));
  return found;
}

TEST(DataTypeRegistrationTest, TheElevenTypesAreRegisteredInOrderAndErasedAtUnload)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<DataTypeRegistration*> registrations = Registrations(module);
  // Has to be fatal, because the loop below indexes the vector up to 10.
  ASSERT_EQ(registrations.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i)
  {
    SCOPED_TRACE(kTypeIds[i]);
    EXPECT_EQ(View(registrations[i]->_id), kTypeIds[i]);
    EXPECT_EQ(View(registrations[i]->_registryId), "net.yarbo.registry.datatypes");
    EXPECT_EQ(View(registrations[i]->_key), kTypeIds[i]);
    const DataType type = FindRegisteredType(kTypeIds[i]);
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->_typeName, kTypeNames[i]);
    EXPECT_EQ(registrations[i]->_value, type) << "declarations of the identifier resolve to the type";
    // The last two types, at indices 9 and 10, must carry both trivial flags, the nine before them
    // neither. The comparison is exact, so an additional flag on a type fails as well.
    const UInt trivial = VALUEKIND_TRIVIALLY_DESTRUCTIBLE | VALUEKIND_TRIVIALLY_COPYABLE;
    EXPECT_EQ(type->_valueKind, (i >= 9 ? trivial : 0) | VALUEKIND_GLOBALLY_REFERENCED);
  }
  // Unloaded by hand, so that the registry can be searched while the test is still running; the
  // registration records are not touched after this.
  module.Unload();
  for (const char* id : kTypeIds)
    EXPECT_EQ(RegistryInterface::FindEntry(DataTypeRegistry(), MakeId(id), nullptr), nullptr) << id;
}

// The held value is a heap value of the host's `DataType` type that holds the type: the
// registry copies the type from it, and ending the registration frees that block, never the
// static record.
TEST(DataTypeRegistrationTest, TheHeldValueIsAHeapBlockHoldingTheType)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<DataTypeRegistration*> registrations = Registrations(module);
  ASSERT_EQ(registrations.size(), 11u);
  // Counted while the eleven held blocks are alive, which is why the count after the end must be
  // lower by at least 11.
  const Int before = host::GetLiveBlockCount();
  for (DataTypeRegistration* registration : registrations)
  {
    ASSERT_NE(registration->_heldType, nullptr);
    EXPECT_EQ(registration->_heldType->_id, kDataTypeTypeId);
    ASSERT_NE(registration->_heldValue, nullptr);
    const DataType type = FindRegisteredType(registration->_id._chars);
    EXPECT_NE(registration->_heldValue, static_cast<const void*>(type));
    // The block contains the type pointer itself, so one dereference yields the type; the address
    // of the block has to differ from that of the type's record.
    EXPECT_EQ(*static_cast<const DataType*>(registration->_heldValue), type);
    EXPECT_EQ(LoadCountWord(registration->_heldValue), 16) << "a host block with one reference";
  }
  // The records in the module are read again after this call, so they have to outlive it.
  host::EndModule(module.Module());
  for (DataTypeRegistration* registration : registrations)
  {
    EXPECT_EQ(registration->_heldValue, nullptr);
    EXPECT_EQ(registration->_heldType, nullptr);
    EXPECT_TRUE(registration->_key.IsEmpty());
  }
  // The ends freed the held blocks and the registry's entries (a freed static record would have
  // shown under the sanitizers); the records stay permanent.
  EXPECT_LE(host::GetLiveBlockCount(), before - 11);
  for (const char* id : kTypeIds)
    EXPECT_EQ(RegistryInterface::FindEntry(DataTypeRegistry(), MakeId(id), nullptr), nullptr);
}

TEST(DataTypeRegistrationTest, TheGetterHandsOutThePermanentRecordEveryTime)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (DataTypeRegistration* registration : Registrations(module))
  {
    // The record stores the getter without its signature; the cast must name the signature the
    // function really has.
    const auto getter = reinterpret_cast<DataTypeGetter>(registration->_creator);
    // The two calls differ in both arguments, an empty location and no key against a real location
    // and the registration's key, yet must return the same record.
    Result<DataType> first = getter(SourceLocation{}, nullptr);
    Result<DataType> second = getter(YARBO_HERE, &registration->_key);
    ASSERT_TRUE(first.IsOk());
    ASSERT_TRUE(second.IsOk());
    EXPECT_EQ(first.GetValue(), second.GetValue());
    EXPECT_EQ(LoadCountWord(first.GetValue()), kPermanentCount);
    EXPECT_TRUE(first.GetValue()->_valueKind & VALUEKIND_GLOBALLY_REFERENCED);
    DataTypeLibInterface::ReleaseDataType(first.GetValue());
    EXPECT_EQ(LoadCountWord(first.GetValue()), kPermanentCount) << "a release frees nothing";
  }
}

TEST(DataTypeRegistrationTest, CompareIsUnsupportedAndNullTextIsNullptrForEveryType)
{
  YARBO_LOAD_TEST_MODULE(module);
  // One pair of zeroed buffers serves all the types in the loop; no value is constructed in them,
  // so none is destructed.
  alignas(16) UChar a[128] = {}, b[128] = {};
  for (const char* id : kTypeIds)
  {
    SCOPED_TRACE(id);
    const DataType type = FindRegisteredType(id);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->_operations._compare(type, a, b), -2);
    String text;
    type->_operations._toString(&text, type, nullptr, nullptr);
    EXPECT_EQ(host::ToUtf8(text), "nullptr");
    // The operation receives the address of a slot that holds the pointer to the value, and must
    // return the pointer found in that slot.
    void* location = a;
    EXPECT_EQ(type->_operations._getHeapValue(type, &location), a);
  }
}

TEST(DataTypeRegistrationTest, ThePrivateFrameworksDeclarationsLeadToTheRegisteredTypes)
{
  YARBO_LOAD_TEST_MODULE(module);
  // Each declaration is checked against the registry by its own identifier, so the test depends on
  // how many there are but not on their order.
  const std::vector<RecordHead*> declarations = module.Declarations(kPrivateId, RECORD_VALUE);
  ASSERT_EQ(declarations.size(), 7u);
  for (RecordHead* declaration : declarations)
    EXPECT_EQ(static_cast<DeclarationRecord*>(declaration)->_value, FindRegisteredType(declaration->_id._chars))
      << View(declaration->_id);
}

// Without the host's `DataType` type no registration can hold its type: each start is refused
// and no type enters the registry; the rest of the module still activates.
TEST(DataTypeRegistrationTest, WithoutThePrimaryDataTypeTypeNoTypeIsRegistered)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  host::LoadOptions options;
  // Names the one host function that this load leaves unresolved.
  options._unresolvedSlot = "DataTypeLibInterface::PrivateGetPrimaryDataTypeType";
  ::testing::internal::CaptureStdout();
  // The messages are printed while the constructor loads the module, so capturing has to start
  // before it.
  ModuleUnderTest module(options);
  // Capturing ends before the first assertion: a fatal failure then cannot leave the output
  // redirected, and the text can be attached to each message.
  const std::string output = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(module.IsLoaded()) << output;
  for (const char* id : kTypeIds)
    EXPECT_EQ(RegistryInterface::FindEntry(DataTypeRegistry(), MakeId(id), nullptr), nullptr) << id;
  EXPECT_NE(output.find("Error while initializing data type: "), std::string::npos) << output;
  EXPECT_NE(output.find("could not start net.yarbo.kaleidon.kaleidonspecification"), std::string::npos) << output;
  for (DataTypeRegistration* registration : Registrations(module))
    EXPECT_EQ(registration->_heldValue, nullptr);
}

} // namespace
} // namespace yarbo::testing

namespace yarbo::testing {
namespace {

// At unload each record's exit step hands it to the host's cleanup, which releases what the
// host keeps in the record's host words and host array.
TEST(DataTypeRegistrationTest, UnloadReleasesWhatTheHostKeepsInTheRecords)
{
  YARBO_LOAD_TEST_MODULE(module);
  std::vector<DataTypeRecord*> records;
  // A DataType points to a const record; the cast is needed because the test itself writes the
  // host's fields below.
  for (const char* id : kTypeIds)
    records.push_back(const_cast<DataTypeRecord*>(FindRegisteredType(id)));
  // Taken before the test's own allocations: three blocks for each of eleven records must raise it
  // by 33.
  const Int before = host::GetLiveBlockCount();
  for (DataTypeRecord* record : records)
  {
    record->_hostWords[0] = SystemInterface::Alloc(8, YARBO_HERE);
    record->_hostWords[4] = SystemInterface::Alloc(8, YARBO_HERE);
    // A block of 24 bytes for three elements, thus 8 bytes each.
    record->_hostArray = {SystemInterface::Alloc(24, YARBO_HERE), 3, 3};
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before + 3 * 11);
  // Deactivation is enough to run the exit steps, and the records are read afterwards to see that
  // their fields were reset.
  host::DeactivateModule(module.Module());
  // An upper bound and not an equality, since deactivating may also free blocks that existed
  // before the test added its own.
  EXPECT_LE(host::GetLiveBlockCount(), before);
  for (DataTypeRecord* record : records)
  {
    EXPECT_EQ(record->_hostWords[0], nullptr);
    EXPECT_EQ(record->_hostWords[4], nullptr);
    EXPECT_EQ(record->_hostArray._elements, nullptr);
    EXPECT_EQ(record->_hostArray._count, 0);
  }
}

} // namespace
} // namespace yarbo::testing
