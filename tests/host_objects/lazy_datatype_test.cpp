/*
 * Checks how a lazily created data type is filled in, released, and reported when its creation
 * fails. The lazy tests wrap a creator function in a LazyDataTypeHolder, pass it to
 * InitializeLazyDataType, and compare the holder, the captured console text and the current error.
 * Creator gives out the one shared g_record, so a test sets g_fail, and refills g_record where it
 * expects success, before the first call. The current error outlives a call, so tests that provoke
 * one end by setting an empty Error.
 */
#include <gtest/gtest.h>

#include "host/text/console.h"
#include "yarbo/datatype.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/system_interface.h"

namespace yarbo {
namespace {

// Borrows the contents of the Int32 record but gives it a new id, a zero count and no flags, so a
// permanent count or a flag seen later can only come from the call under test.
StaticBlock<DataTypeRecord> MakeCountedRecord()
{
  StaticBlock<DataTypeRecord> block{};
  block._count = 0;
  block._value = *DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kInt32TypeId);
  block._value._id = MakeId("test.lazy.type");
  block._value._valueKind = 0;
  return block;
}

StaticBlock<DataTypeRecord> g_record{}; // filled by each test: the host is not up during static initialisation
int g_calls = 0;
Bool g_fail = false;

// Fails without making an error, which is why the report then names the unregistered type error.
// On success the address is that of static storage, so tests can compare it directly.
const DataTypeRecord* Creator()
{
  ++g_calls;
  return g_fail ? nullptr : &g_record._value;
}

// A creation that fails for want of memory, leaving that error current.
const DataTypeRecord* OutOfMemoryCreator()
{
  (void)MakeError(HostError::OutOfMemory, YARBO_HERE);
  return nullptr;
}

constexpr char kReport[] = "Error while initializing data type: net.yarbo.error.unregistereddatatype\n";

TEST(LazyDataTypeTest, AFailedCreationReportsLeavesTheHolderEmptyAndTheNextCallRetries)
{
  g_record = MakeCountedRecord();
  LazyDataTypeHolder holder{nullptr, nullptr, Creator, false};
  g_calls = 0;
  g_fail = true;
  host::StartConsoleCapture();
  DataTypeLibInterface::InitializeLazyDataType(holder, true);
  std::string out = host::StopConsoleCapture();
  EXPECT_EQ(out, kReport);
  EXPECT_EQ(holder._type, nullptr);
  EXPECT_TRUE(SystemInterface::GetCurrentError().Is(GetHostErrorClassId(HostError::UnregisteredDataType)));

  // Both calls find the holder still empty and run Creator again, giving 1 + 2 = 3 calls, but just
  // the one passing true prints, so this capture holds a single report.
  host::StartConsoleCapture();
  DataTypeLibInterface::InitializeLazyDataType(holder, true);
  DataTypeLibInterface::InitializeLazyDataType(holder, false);
  out = host::StopConsoleCapture();
  EXPECT_EQ(out, kReport) << "reported once more, and not without reporting";
  EXPECT_EQ(g_calls, 3);

  // The first successful call fills the holder for good.
  g_fail = false;
  DataTypeLibInterface::InitializeLazyDataType(holder, true);
  // The type is already in place here, so Creator is not run: 3 earlier calls plus the one above
  // make 4.
  DataTypeLibInterface::InitializeLazyDataType(holder, true);
  EXPECT_EQ(holder._type, &g_record._value);
  EXPECT_EQ(g_calls, 4);
  SystemInterface::SetCurrentError(Error());
}

TEST(LazyDataTypeTest, ACreatedTypeIsMadePermanentSoThatReleasingItFreesNothing)
{
  g_record = MakeCountedRecord();
  LazyDataTypeHolder holder{nullptr, nullptr, Creator, false};
  g_fail = false;
  DataTypeLibInterface::InitializeLazyDataType(holder, true);
  ASSERT_EQ(holder._type, &g_record._value);
  EXPECT_EQ(g_record._count, kPermanentCount);
  EXPECT_NE(g_record._value._valueKind & VALUEKIND_GLOBALLY_REFERENCED, 0u);
  DataTypeLibInterface::ReleaseDataType(holder._type);
  EXPECT_EQ(g_record._count, kPermanentCount);
}

TEST(LazyDataTypeTest, AHolderWithoutCreatorFailsLikeAFailedCreation)
{
  LazyDataTypeHolder holder{nullptr, nullptr, nullptr, false};
  host::StartConsoleCapture();
  DataTypeLibInterface::InitializeLazyDataType(holder, true);
  EXPECT_EQ(host::StopConsoleCapture(), kReport);
  EXPECT_EQ(holder._type, nullptr);
  SystemInterface::SetCurrentError(Error());
}

TEST(LazyDataTypeTest, ReleasingACountedRecordDropsOneReference)
{
  g_record = MakeCountedRecord();
  // Two references, so that the release leaves one and not none.
  g_record._count = 2 * kCountUnit;
  DataTypeLibInterface::ReleaseDataType(&g_record._value);
  EXPECT_EQ(g_record._count, kCountUnit);
}

TEST(LazyDataTypeTest, AFailedCreationReportsTheErrorItLeftCurrent)
{
  LazyDataTypeHolder holder{nullptr, nullptr, OutOfMemoryCreator, false};
  host::StartConsoleCapture();
  DataTypeLibInterface::InitializeLazyDataType(holder, true);
  EXPECT_EQ(host::StopConsoleCapture(), "Error while initializing data type: net.yarbo.error.outofmemory\n");
  EXPECT_EQ(holder._type, nullptr);
  EXPECT_TRUE(SystemInterface::GetCurrentError().Is(GetHostErrorClassId(HostError::OutOfMemory)));

  // An error that was current before a creation that made none is not its cause.
  const Error stale = MakeError(HostError::IllegalArgument, YARBO_HERE);
  // Creator fails here without touching the current error, so the stale illegal argument must
  // neither be printed nor stay current.
  g_fail = true;
  LazyDataTypeHolder plain{nullptr, nullptr, Creator, false};
  host::StartConsoleCapture();
  DataTypeLibInterface::InitializeLazyDataType(plain, true);
  EXPECT_EQ(host::StopConsoleCapture(), kReport);
  EXPECT_TRUE(SystemInterface::GetCurrentError().Is(GetHostErrorClassId(HostError::UnregisteredDataType)));
  SystemInterface::SetCurrentError(Error());
}

} // namespace
} // namespace yarbo
