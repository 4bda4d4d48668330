// The module's classes when the host cannot allocate them: every class entry is refused with the
// out-of-memory error at activation and leaves nothing in its registry or the class registry,
// and each entry's create callback alone gives the same error and leaks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory/allocator.h"
#include "host/registry/registries.h"
#include "host/text/console.h"
#include "tests/harness/live_blocks.h"
#include "tests/module_frame/module_under_test.h"
#include "yarbo/definitions.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::testing {
namespace {

constexpr const char* kNoiseRegistryId = "net.yarbo.kaleidon.registry.kaleidonnoiseclasses";
constexpr const char* kProjectionRegistryId = "net.yarbo.kaleidon.registry.kaleidonprojectionclasses";
constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");

struct ClassRow
{
  const char* _id;
  const char* _registryId;
  const char* _file; // the source file that defines the class entry
};

constexpr ClassRow kClasses[] = {
  {"net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility", kNoiseRegistryId, "kd_programfactory_noise_impl.cpp"},
  {"net.yarbo.kaleidon.kaleidonnoiseclass.future_version", kNoiseRegistryId, "kd_programfactory_noise_impl.cpp"},
  {"net.yarbo.kaleidon.class.defaultprojection", kProjectionRegistryId, "kd_projection_impl.cpp"},
};

Bool IsInRegistry(const Id& registryId, const Id& classId)
{
  const Registry* registry = host::FindRegistryById(registryId);
  DataType type = nullptr;
  return registry && host::FindEntry(registry, classId, &type);
}

RegistryEntryDefinition* FindEntry(const ModuleUnderTest& module, const ClassRow& row)
{
  if (const SourceFileRecord* file = module.FindFile(kModuleId, row._file))
    for (RecordHead* record : ModuleUnderTest::Definitions(*file, RECORD_CLASS))
      if (View(record->_id) == row._id)
        return static_cast<RegistryEntryDefinition*>(record);
  return nullptr;
}

TEST(ModuleClasses, AFailedClassAllocationIsOutOfMemoryAndRegistersNothing)
{
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();
  const Int before = LiveBlocksWithFreshRegistries();
  {
    // Every class a registration asks for is made at a location in the host's module header.
    host::SetAllocatorFaults({0, 0, "frameworks/core.framework/source/yarbo/module.h", 0});
    host::StartConsoleCapture();
    ModuleUnderTest module;
    const std::string output = host::StopConsoleCapture();
    host::ClearAllocatorFaults();
    ASSERT_TRUE(module.IsLoaded()) << output;
    for (const ClassRow& row : kClasses)
    {
      SCOPED_TRACE(row._id);
      const Id id = MakeId(row._id);
      EXPECT_NE(output.find(std::string("could not start ") + row._id + ": net.yarbo.error.outofmemory"),
                std::string::npos)
        << output;
      EXPECT_FALSE(IsInRegistry(MakeId(row._registryId), id));
      EXPECT_FALSE(IsInRegistry(kClassRegistryId, id));
      RegistryEntryDefinition* entry = FindEntry(module, row);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->_heldValue, nullptr);
      EXPECT_EQ(entry->_word & DEFINITION_STARTED, 0u);

      // The create callback alone.
      using Creator = Result<ClassObject*> (*)(const SourceLocation&, const Id&);
      SystemInterface::SetCurrentError(Error());
      const Int live = host::GetLiveBlockCount();
      host::SetAllocatorFaults({1, 0, nullptr, 0});
      Result<ClassObject*> created = reinterpret_cast<Creator>(entry->_creator)(YARBO_HERE, entry->_id);
      host::ClearAllocatorFaults();
      ASSERT_FALSE(created.IsOk());
      EXPECT_TRUE(created.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
      created = Result<ClassObject*>(nullptr);
      SystemInterface::SetCurrentError(Error());
      EXPECT_EQ(host::GetLiveBlockCount(), live);
    }
  }
  EXPECT_EQ(LiveBlocksWithFreshRegistries(), before);
}

} // namespace
} // namespace yarbo::testing
