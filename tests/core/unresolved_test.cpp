#include <gtest/gtest.h>

#include "host/console.h"
#include "yarbo/noise_interface.h"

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

} // namespace
} // namespace yarbo
