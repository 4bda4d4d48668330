/*
 * Calls host methods through slots that hold their stubs and checks the console lines, the stop
 * and the value the caller gets back. CallUnresolved and CallUnfilledInit put the stub in, set the
 * debugger state and capture the console around one call, and the slot gets its old pointer back
 * when their guard goes out of scope. The current error is shared state, so tests that compare it
 * clear it first.
 */
#include <gtest/gtest.h>

#include "host/text/console.h"
#include "tests/core/unresolved_slot.h"
#include "yarbo/noise_interface.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"
#include "yarbo/unresolved.h"

namespace yarbo {
namespace {

// A slot put back to its stub behaves as one the host never filled.
TEST(UnresolvedSlotTest, PrintsTheMethodNameAndStopAndReturnsTheUnresolvedError)
{
  // The binary's interfaces form a linked list that ends in null, so an unused interface shows up
  // as a null reference.
  const HostInterfaceReference* reference = GetHostInterfaceReferences();
  while (reference && !(reference->_id == NoiseInterface::kId))
    reference = reference->_next;
  ASSERT_NE(reference, nullptr);
  auto* const saved = g_NoiseInterface.Init;
  // The distance from the table's first slot is the method's index, and the same index finds its
  // stub.
  const Int slot = reinterpret_cast<void**>(&g_NoiseInterface.Init) - reference->_slots;
  g_NoiseInterface.Init = reinterpret_cast<decltype(g_NoiseInterface.Init)>(reference->_stubs[slot]);
  host::SetDebuggerAttachedForTesting(0);
  host::StartConsoleCapture();
  Result<void> r = NoiseInterface::Init(nullptr, 1, 8);
  // Restored before any check, because a failed ASSERT leaves the test at once and would leave the
  // stub in place for later tests.
  g_NoiseInterface.Init = saved;
  const std::string out = host::StopConsoleCapture();
  host::SetDebuggerAttachedForTesting(-1);
  ASSERT_FALSE(r.IsOk());
  EXPECT_EQ(r.GetError().GetClassId().GetView(), "net.yarbo.error.unresolved");
  EXPECT_NE(out.find("CRITICAL: Method invocation of unresolvable interface NoiseInterface::Init\n"), std::string::npos)
    << out;
  EXPECT_NE(out.find("CRITICAL: Stop [glue.cpp("), std::string::npos) << out;
}

// Calls `call` through an unfilled slot and gives the console's lines.
template <typename Slot, typename Call> std::string CallUnresolved(const Id& id, Slot* slot, Call call, int debugger)
{
  // The guard lives until the function returns, so the whole call runs with the stub in the slot.
  testing::UnresolvedSlot unresolved(id, slot);
  host::SetDebuggerAttachedForTesting(debugger);
  host::StartConsoleCapture();
  call();
  const std::string out = host::StopConsoleCapture();
  host::SetDebuggerAttachedForTesting(-1);
  return out;
}

TEST(UnresolvedSlotTest, SlotsWithoutAResultGiveTheNeutralValue)
{
  // These methods return a pointer, a truth value or a string and so cannot carry an error. Their
  // stubs give null, false and a null string.
  std::string out = CallUnresolved(
    SystemInterface::kId, &g_SystemInterface.Alloc, [] { EXPECT_EQ(SystemInterface::Alloc(16, YARBO_HERE), nullptr); },
    0);
  // A reverse search from position 0 can match only at the start, so this line must come first in
  // the output.
  EXPECT_EQ(out.rfind("CRITICAL: Method invocation of unresolvable interface SystemInterface::Alloc\n", 0), 0u) << out;
  CString text;
  out = CallUnresolved(
    CStringInterface::kId, &g_CStringInterface.MakeWritable,
    [&] { EXPECT_FALSE(CStringInterface::MakeWritable(text)); }, 0);
  EXPECT_NE(out.find("CStringInterface::MakeWritable\n"), std::string::npos) << out;
  out = CallUnresolved(
    StringConversionInterface::kId, &g_StringConversionInterface.IntToString,
    [] { EXPECT_TRUE(StringConversionInterface::IntToString(5).IsNull()); }, 0);
  EXPECT_NE(out.find("StringConversionInterface::IntToString\n"), std::string::npos) << out;
}

TEST(UnresolvedSlotTest, WithADebuggerTheStopIsPrefixedAndBreaks)
{
  Int breaks = 0;
  const std::string out = CallUnresolved(
    NoiseInterface::kId, &g_NoiseInterface.Init,
    [&] {
      EXPECT_FALSE(NoiseInterface::Init(nullptr, 1, 8).IsOk());
      // Read inside the call, while the debugger still counts as attached.
      breaks = host::GetDebugBreakCount();
    },
    1);
  EXPECT_EQ(breaks, 1);
  EXPECT_NE(out.find("CRITICAL: Method invocation of unresolvable interface NoiseInterface::Init\n"), std::string::npos)
    << out;
  EXPECT_NE(out.find("glue.cpp("), std::string::npos) << out;
  // With a debugger the source location stands before the stop message. Without one it follows in
  // brackets.
  EXPECT_NE(out.find("): CRITICAL: Stop\n"), std::string::npos) << out;
}

// Calls `NoiseInterface::Init` through its unfilled slot and gives the result, with the line
// of the call.
Result<void> CallUnfilledInit(Int& line)
{
  testing::UnresolvedSlot unresolved(NoiseInterface::kId, &g_NoiseInterface.Init);
  host::SetDebuggerAttachedForTesting(0);
  host::StartConsoleCapture();
  // Must stay directly above the call, since the error's location is compared with this number.
  line = __LINE__ + 1;
  Result<void> r = NoiseInterface::Init(nullptr, 1, 8);
  (void)host::StopConsoleCapture();
  host::SetDebuggerAttachedForTesting(-1);
  return r;
}

TEST(UnresolvedSlotTest, EachCallGivesAFreshErrorLocatedAtTheCallerAndMadeCurrent)
{
  // Cleared so that the current error found below can only come from the call.
  SystemInterface::SetCurrentError(Error());
  Int line = 0;
  const Result<void> first = CallUnfilledInit(line);
  ASSERT_FALSE(first.IsOk());
  const Error& error = first.GetError();
  EXPECT_TRUE(error.Is(GetHostErrorClassId(HostError::Unresolved)));
  EXPECT_EQ(SystemInterface::GetCurrentError().Get(), error.Get());
  EXPECT_NE(error.Get(), GetUnresolvedError().Get()) << "not the binary's static error";
  ASSERT_NE(error.GetData()->_location._file, nullptr);
  EXPECT_TRUE(std::string_view(error.GetData()->_location._file).ends_with("unresolved_test.cpp"))
    << error.GetData()->_location._file;
  EXPECT_EQ(error.GetData()->_location._line, line);

  // The first result is still held, so its error is alive and the second cannot reuse its address.
  // Equal pointers would mean a shared error.
  const Result<void> second = CallUnfilledInit(line);
  ASSERT_FALSE(second.IsOk());
  EXPECT_NE(second.GetError().Get(), error.Get());
  EXPECT_EQ(SystemInterface::GetCurrentError().Get(), second.GetError().Get());
  // Lets go of the second error so that it does not stay current for later tests.
  SystemInterface::SetCurrentError(Error());
}

TEST(UnresolvedSlotTest, WhileTheHostCannotMakeErrorsTheStaticErrorIsGiven)
{
  // The stub of Init now has no working host method to make an error with, so it falls back to the
  // one static error of the binary. This guard must outlive the call below.
  testing::UnresolvedSlot noErrors(SystemInterface::kId, &g_SystemInterface.CreateError);
  Int line = 0;
  const Result<void> r = CallUnfilledInit(line);
  ASSERT_FALSE(r.IsOk());
  EXPECT_EQ(r.GetError().Get(), GetUnresolvedError().Get());
}

} // namespace
} // namespace yarbo
