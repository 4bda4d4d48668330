// Live blocks with the host's registries back in their state at start and no current error on
// the thread. Registries that a module defines outlive its unload (see host/loader/loader.h), and
// the thread's current error is the host's, so what a module or a command leaves behind shows as
// the difference of two counts:
//
//   const Int before = LiveBlocksWithFreshRegistries();
//   ... load, use and unload the module ...
//   EXPECT_EQ(LiveBlocksWithFreshRegistries(), before);
#pragma once

#include <gtest/gtest.h>

#include "host/memory/allocator.h"
#include "host/objects/object_system.h"
#include "host/registry/registries.h"
#include "yarbo/system_interface.h"

namespace yarbo::testing {

inline Int LiveBlocksWithFreshRegistries()
{
  SystemInterface::SetCurrentError(Error());
  host::DestroyAllRegistries();
  EXPECT_TRUE(host::StartHostRegistries().IsOk());
  return host::GetLiveBlockCount();
}

} // namespace yarbo::testing
