// Live blocks with the host's registries back in their state at start (see
// `host::CountLiveBlocksWithFreshRegistries`) and no current error on the thread: the thread's
// current error is the host's, and tests leave the refusals they provoke current. What a module
// or a command leaves behind shows as the difference of two counts:
//
//   const Int before = LiveBlocksWithFreshRegistries();
//   ... load, use and unload the module ...
//   EXPECT_EQ(LiveBlocksWithFreshRegistries(), before);
#pragma once

#include <gtest/gtest.h>

#include "host/runtime.h"
#include "yarbo/system_interface.h"

namespace yarbo::testing {

inline Int LiveBlocksWithFreshRegistries()
{
  SystemInterface::SetCurrentError(Error());
  const Int live = host::CountLiveBlocksWithFreshRegistries();
  EXPECT_TRUE(SystemInterface::GetCurrentError().IsNull()) << "the host's registries did not start again";
  return live;
}

} // namespace yarbo::testing
