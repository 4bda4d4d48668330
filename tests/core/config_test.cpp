/*
 * Checks the table of configuration variables that a binary declares and the host's record of such
 * tables. A table is registered by address and length, listed through `ListConfiguration` and
 * dropped by address. The record is shared by the whole process, so tests that add a table remove
 * it again, and size checks are relative to a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/loader/configuration.h"
#include "yarbo/config.h"

namespace yarbo {
namespace {

// Returns copies of the matching entries in listing order. A copy keeps the value it had when
// listed, so a test that changes a variable has to call this again.
std::vector<host::ConfigurationEntry> EntriesOf(const char* name)
{
  std::vector<host::ConfigurationEntry> found;
  for (host::ConfigurationEntry& e : host::ListConfiguration())
    if (e._name == name)
      found.push_back(e);
  return found;
}

TEST(ConfigurationTest, TheBinaryDeclaresBothVariablesWithTheirDefaults)
{
  EXPECT_EQ(g_configurationCount, 2);
  // The named variables are the table's own elements, not copies, so a write through either name
  // is what the host sees.
  EXPECT_EQ(&g_enableDebugBreak, &g_configuration[0]);
  EXPECT_EQ(&g_enableParallelFor, &g_configuration[1]);
  EXPECT_STREQ(g_enableDebugBreak._name, "g_enableDebugBreak");
  EXPECT_EQ(g_enableDebugBreak._value, 1);
  EXPECT_STREQ(g_enableDebugBreak._help, "enable debug breaks (when debugger is attached)");
  EXPECT_STREQ(g_enableParallelFor._name, "g_enableParallelFor");
  EXPECT_EQ(g_enableParallelFor._value, 1);
  EXPECT_STREQ(g_enableParallelFor._help, "enable parallel execution of all ParallelFor loops");
}

TEST(ConfigurationTest, TheHostRecordsTheTableAndReadsTheLiveValues)
{
  // The host runtime registered its own binary's table at start.
  const std::vector<host::ConfigurationEntry> entries = EntriesOf("g_enableParallelFor");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]._help, "enable parallel execution of all ParallelFor loops");
  // The listing must read the variable at the time of the call: no new registration happens
  // between this write and the next line.
  g_enableParallelFor._value = 0;
  EXPECT_EQ(EntriesOf("g_enableParallelFor")[0]._value, 0);
  g_enableParallelFor._value = 1;
  // Registering the same table again replaces its record.
  ASSERT_TRUE(RegisterBinaryConfiguration().IsOk());
  EXPECT_EQ(EntriesOf("g_enableDebugBreak").size(), 1u);
}

TEST(ConfigurationTest, AnotherBinarysTableIsListedAfterItAndForgottenAtUnload)
{
  ConfigVariable table[] = {{"g_moduleOnly", 7, "a module's own variable"}};
  ASSERT_TRUE(SystemInterface::RegisterConfiguration(table, 1).IsOk());
  const std::vector<host::ConfigurationEntry> entries = EntriesOf("g_moduleOnly");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]._value, 7);
  // Tables are numbered in order of registration, so a later one has the larger `_table`.
  EXPECT_GT(entries[0]._table, EntriesOf("g_enableDebugBreak")[0]._table);
  // The table is a local array and the host reads its values live, so it must be unregistered
  // before the array goes out of scope.
  host::UnregisterConfiguration(table);
  EXPECT_TRUE(EntriesOf("g_moduleOnly").empty());
}

TEST(ConfigurationTest, ATableHoldsAtMost256Variables)
{
  // One more than the limit. All elements have the same name, which is accepted within a table, as
  // the 256 new entries below show.
  std::vector<ConfigVariable> table(257, ConfigVariable{"g_many", 0, "one of many"});
  const size_t before = host::ListConfiguration().size();
  Result<void> tooMany = SystemInterface::RegisterConfiguration(table.data(), 257);
  ASSERT_FALSE(tooMany.IsOk());
  EXPECT_TRUE(tooMany.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  std::string message;
  EXPECT_EQ(host::ErrorMessageView(tooMany.GetError(), message),
            "a configuration table holds at most 256 variables, not 257");
  EXPECT_EQ(host::ListConfiguration().size(), before);

  ASSERT_TRUE(SystemInterface::RegisterConfiguration(table.data(), 256).IsOk());
  EXPECT_EQ(host::ListConfiguration().size(), before + 256);
  host::UnregisterConfiguration(table.data());
  EXPECT_EQ(host::ListConfiguration().size(), before);
}

TEST(ConfigurationTest, BadTablesAreRefusedAndNothingIsRecorded)
{
  // The first variable is valid and the second has no name, so the check has to cover the whole
  // table before anything is recorded.
  ConfigVariable unnamed[] = {{"g_fine", 1, ""}, {nullptr, 1, "no name"}};
  const size_t before = host::ListConfiguration().size();
  EXPECT_TRUE(
    SystemInterface::RegisterConfiguration(nullptr, 2).GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  EXPECT_TRUE(
    SystemInterface::RegisterConfiguration(unnamed, 2).GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  EXPECT_TRUE(
    SystemInterface::RegisterConfiguration(unnamed, -1).GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  EXPECT_EQ(host::ListConfiguration().size(), before);
  // Empties the current error so that the refusals above leave nothing behind for later tests.
  SystemInterface::SetCurrentError(Error());
}

} // namespace
} // namespace yarbo
