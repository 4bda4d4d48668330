#include <gtest/gtest.h>

#include "host/text/console.h"
#include "tests/core/unresolved_slot.h"
#include "yarbo/noise_interface.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// A slot put back to its stub behaves as one the host never filled.
TEST(UnresolvedSlotTest, PrintsTheMethodNameAndStopAndReturnsTheUnresolvedError)
{
  const HostInterfaceReference* reference = GetHostInterfaceReferences();
  while (reference && !(reference->_id == NoiseInterface::kId))
    reference = reference->_next;
  ASSERT_NE(reference, nullptr);
  auto* const saved = g_NoiseInterface.Init;
  const Int slot = reinterpret_cast<void**>(&g_NoiseInterface.Init) - reference->_slots;
  g_NoiseInterface.Init = reinterpret_cast<decltype(g_NoiseInterface.Init)>(reference->_stubs[slot]);
  host::SetDebuggerAttachedForTesting(0);
  host::StartConsoleCapture();
  Result<void> r = NoiseInterface::Init(nullptr, 1, 8);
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
  std::string out = CallUnresolved(
    SystemInterface::kId, &g_SystemInterface.Alloc, [] { EXPECT_EQ(SystemInterface::Alloc(16, YARBO_HERE), nullptr); },
    0);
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
      breaks = host::GetDebugBreakCount();
    },
    1);
  EXPECT_EQ(breaks, 1);
  EXPECT_NE(out.find("CRITICAL: Method invocation of unresolvable interface NoiseInterface::Init\n"), std::string::npos)
    << out;
  EXPECT_NE(out.find("glue.cpp("), std::string::npos) << out;
  EXPECT_NE(out.find("): CRITICAL: Stop\n"), std::string::npos) << out;
}

} // namespace
} // namespace yarbo
