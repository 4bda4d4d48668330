// Lazily created element types: a creator that fails leaves its holder empty and is reported,
// and the next use tries again; the first success fills the holder for good.
#include <gtest/gtest.h>

#include <string>

#include "host/runtime.h"
#include "host/text/console.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/definitions.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/refcount.h"

namespace yarbo::testing {
namespace {

constexpr std::string_view kReport = "Error while initializing data type: net.yarbo.error.unregistereddatatype";

// The search resumes one character past the last match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
Int CountOccurrences(const std::string& text, std::string_view piece)
{
  Int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// The count fields start at zero; the first test checks that _count reads kPermanentCount once a
// holder has been filled with this type.
StaticBlock<DataTypeRecord> g_madeType = {0, 0, {MakeId("net.yarbo.test.madetype"), 8, 8, 0, {}, {}, {}, "", nullptr}};
int g_failuresLeft = 0;
int g_creatorCalls = 0;

// Counts failing calls as well as the successful one. With g_failuresLeft at 2, calls 1 and 2
// return null and call 3 returns the type.
const DataTypeRecord* FailingThenSucceedingCreator()
{
  ++g_creatorCalls;
  if (g_failuresLeft > 0)
  {
    --g_failuresLeft;
    return nullptr;
  }
  return &g_madeType._value;
}

TEST(LazyDataType, AFailingCreatorIsReportedLeavesTheHolderEmptyAndIsRetriedUntilItSucceeds)
{
  // Both are static because registration keeps pointers to them, in the owner's list and in the
  // at-exit entries, which outlive the test body.
  static ModuleRecord owner;
  static LazyDataTypeHolder holder;
  RegisterLazyDataType(holder, owner, FailingThenSucceedingCreator);
  // Registration links the holder and sets _once but creates nothing, so _type is still null.
  EXPECT_EQ(owner._lazyInitializers, &holder);
  EXPECT_TRUE(holder._once);
  EXPECT_EQ(holder._type, nullptr);
  g_failuresLeft = 2;
  g_creatorCalls = 0;
  for (int call = 1; call <= 2; ++call)
  {
    SCOPED_TRACE(call);
    // The capture restarts in each pass, so a count of 1 means one report per access and not a
    // running total.
    host::StartConsoleCapture();
    LazyDataTypeHolder& returned = AccessLazyDataType(holder);
    const std::string output = host::StopConsoleCapture();
    EXPECT_EQ(&returned, &holder);
    EXPECT_EQ(returned._type, nullptr);
    EXPECT_EQ(g_creatorCalls, call);
    EXPECT_EQ(CountOccurrences(output, kReport), 1) << output;
  }
  // The first access is creator call 3 and succeeds; the second must be answered from the holder,
  // which is why the count stays at 3.
  host::StartConsoleCapture();
  EXPECT_EQ(AccessLazyDataType(holder)._type, &g_madeType._value);
  EXPECT_EQ(AccessLazyDataType(holder)._type, &g_madeType._value);
  EXPECT_EQ(host::StopConsoleCapture(), "");
  EXPECT_EQ(g_creatorCalls, 3) << "a filled holder is not created again";
  EXPECT_EQ(g_madeType._count, kPermanentCount);
}

TEST(LazyDataType, AHolderIsRegisteredOnce)
{
  static ModuleRecord owner;
  static LazyDataTypeHolder holder;
  // Other statics of the program have entries too, so only the difference between the two counts
  // tells anything.
  Int before = 0;
  GetAtExitEntries(before);
  RegisterLazyDataType(holder, owner, FailingThenSucceedingCreator);
  RegisterLazyDataType(holder, owner, FailingThenSucceedingCreator);
  Int after = 0;
  GetAtExitEntries(after);
  EXPECT_EQ(after, before + 1) << "one release";
  EXPECT_EQ(owner._lazyInitializers, &holder);
  // Linking the holder a second time at the head of the list would make it its own successor, and
  // a walk of the list would not end.
  EXPECT_EQ(holder._next, nullptr);
}

// The module's registries when the host cannot supply the class-reference type.
TEST(LazyDataType, ModuleElementTypesAreRetriedAfterTheHostFailedToSupplyThem)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  // The registrations run while the module loads, so the capture has to start before the module is
  // constructed.
  host::StartConsoleCapture();
  ModuleUnderTest module({"DataTypeLibInterface::GetClassReferenceType"});
  const std::string output = host::StopConsoleCapture();
  ASSERT_TRUE(module.IsLoaded());

  // One report per class registry definition: the unit-test holder is asked twice; and one per
  // class entry (two noise classes, the default projection), whose registration asks for its
  // registry's element type again.
  EXPECT_EQ(CountOccurrences(output, kReport), 17 + 3) << output;
  const SourceFileRecord* file = module.FindFile(kModuleId, "interface_registration.cpp");
  ASSERT_NE(file, nullptr);
  std::vector<RegistryDefinition*> classRegistries;
  for (RecordHead* record : ModuleUnderTest::Definitions(*file, RECORD_REGISTRY))
  {
    auto* definition = static_cast<RegistryDefinition*>(record);
    const Bool component = View(definition->_id).ends_with("components");
    SCOPED_TRACE(View(definition->_id));
    // Each call for a class registry is one more failed attempt. No capture is running here, and
    // the count above is already taken.
    EXPECT_EQ(definition->_elementType()._type == nullptr, !component);
    if (!component)
      classRegistries.push_back(definition);
  }
  ASSERT_EQ(classRegistries.size(), 17u);

  host::StartConsoleCapture();
  EXPECT_EQ(classRegistries[0]->_elementType()._type, nullptr);
  EXPECT_EQ(CountOccurrences(host::StopConsoleCapture(), kReport), 1) << "each further use tries and reports again";

  for (HostInterfaceUseRecord* use : host::GetHostInterfaceUses(module.Module()))
    if (use->_id == DataTypeLibInterface::kId)
    {
      // Cutting the link makes the chain end after this table, so no other table is filled; the
      // link is then restored to keep the module's list whole.
      HostInterfaceReference* next = std::exchange(use->_reference->_next, nullptr);
      host::FillInterfaceTables(use->_reference);
      use->_reference->_next = next;
    }
  host::StartConsoleCapture();
  for (RegistryDefinition* definition : classRegistries)
  {
    SCOPED_TRACE(View(definition->_id));
    // The first call creates the type now that the slot is filled, and the second must return the
    // same pointer.
    const DataType type = definition->_elementType()._type;
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(definition->_elementType()._type, type);
  }
  EXPECT_EQ(CountOccurrences(host::StopConsoleCapture(), kReport), 0);
}

} // namespace
} // namespace yarbo::testing
