// The main of every test executable: the host runtime is up before any test runs.
#include <gtest/gtest.h>

#include "host/runtime.h"

int main(int argc, char** argv)
{
  yarbo::host::StartHostRuntime();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
