// The family's identifier constants: each source file's own copies of the groups it includes,
// constant-initialised, released at unload, last first.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/memory/allocator.h"
#include "host/text/interned_ids.h"
#include "tests/module_frame/module_under_test.h"

namespace yarbo::testing {
namespace {

const std::vector<std::string> kShadingAndNoise = {
  "GLSL",
  "GLSLES",
  "METAL",
  "HLSL",
  "net.yarbo.kaleidon.noise.turbulence3d",
  "net.yarbo.kaleidon.noise.turbulence4d",
  "net.yarbo.kaleidon.noise.fbm3d",
  "net.yarbo.kaleidon.noise.fbm4d",
  "net.yarbo.kaleidon.noise.snoise3d",
  "net.yarbo.kaleidon.noise.snoise4d",
  "net.yarbo.kaleidon.noise.snoise",
  "net.yarbo.kaleidon.noise.ridgedmultifractal3d",
  "net.yarbo.kaleidon.noise.ridgedmultifractal4d",
  "net.yarbo.kaleidon.noise.fire",
};
const std::vector<std::string> kLightAndPostEffect = {
  "omni",
  "spot",
  "spotrect",
  "distant",
  "parallel",
  "parspot",
  "parspotrect",
  "ambient",
  "area",
  "ies",
  "gi",
  "mosaic",
  "invert",
  "fog",
  "cel",
  "dof",
  "dither",
  "bitmapoverlay",
  "whitebalance",
  "colorconversion.srgb",
  "colorconversion.profile",
  "vpzintorel",
  "copytoimageref",
};
const std::vector<std::string> kIlluminationAndStereo = {"phong",    "ambient",    "sidebyside",
                                                         "anaglyph", "interlaced", "shutter"};

struct FileGroups
{
  const char* _file;
  std::vector<const std::vector<std::string>*> _groups;
};

// In link order, which is the order of registration.
const FileGroups kFiles[] = {
  {"interface_registration", {&kShadingAndNoise, &kLightAndPostEffect, &kIlluminationAndStereo}},
  {"kd_programfactory_noise_impl", {&kShadingAndNoise}},
  {"kd_register", {&kShadingAndNoise}},
  {"Kaleidon register", {&kShadingAndNoise, &kLightAndPostEffect, &kIlluminationAndStereo}},
  {"kaleidon_specification", {&kShadingAndNoise, &kLightAndPostEffect}},
  {"private register 1", {&kShadingAndNoise}},
  {"private register 2", {&kShadingAndNoise}},
  {"kd_programfactory", {&kShadingAndNoise}},
};

struct Copy
{
  Id* _id;
  std::string _expected;
  const char* _file;
};

// The module's copies, from its at-exit list in the order of registration, each paired with the
// text the file's groups give it.
std::vector<Copy> ListCopies(const ModuleUnderTest& module)
{
  std::vector<Copy> expected;
  for (const FileGroups& file : kFiles)
    for (const auto* group : file._groups)
      for (const std::string& text : *group)
        expected.push_back({nullptr, text, file._file});
  const BinaryGlueRecord& glue = module.Glue();
  Int count = 0;
  const AtExitEntry* entries = glue._atExitEntries(count);
  std::size_t next = 0;
  for (Int i = 0; i < count; ++i)
    if (entries[i]._function == glue._releaseIdentifierConstant)
    {
      if (next < expected.size())
        expected[next]._id = static_cast<Id*>(entries[i]._subject);
      ++next;
    }
  EXPECT_EQ(next, 193u) << "identifier constants registered for release";
  return expected;
}

TEST(IdentifierConstants, TheModuleHolds193CopiesInTheOrderOfItsFilesAndGroups)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<Copy> copies = ListCopies(module);
  ASSERT_EQ(copies.size(), 193u);
  std::set<const Id*> distinct;
  for (const Copy& copy : copies)
  {
    SCOPED_TRACE(std::string(copy._file) + ": " + copy._expected);
    ASSERT_NE(copy._id, nullptr);
    distinct.insert(copy._id);
    EXPECT_EQ(View(*copy._id), copy._expected);
    // Equal to an identifier built at run time from other characters with the same text.
    const std::string text = copy._expected;
    const Id built = MakeId(std::string_view(text));
    EXPECT_NE(built._chars, copy._id->_chars);
    EXPECT_EQ(*copy._id, built);
    EXPECT_EQ(copy._id->_packed, built._packed);
    EXPECT_FALSE(copy._id->OwnsChars());
  }
  EXPECT_EQ(distinct.size(), copies.size()) << "each copy is an object of its own";
}

TEST(IdentifierConstants, AmbientLightAndAmbientIlluminationAreEqualSnoiseAndSnoise4dAreNot)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<Copy> copies = ListCopies(module);
  ASSERT_EQ(copies.size(), 193u);
  // interface_registration: light "ambient" is group 2 position 8, illumination "ambient" group 3 position 2.
  const Id& light = *copies[14 + 7]._id;
  const Id& illumination = *copies[14 + 23 + 1]._id;
  EXPECT_NE(&light, &illumination);
  EXPECT_EQ(light, illumination);
  const Id& snoise4d = *copies[9]._id;
  const Id& snoise = *copies[10]._id;
  EXPECT_EQ(View(snoise), "net.yarbo.kaleidon.noise.snoise");
  EXPECT_FALSE(snoise == snoise4d);
}

TEST(IdentifierConstants, AfterUnloadEveryCopyIsZeroAndNothingWasFreedForThem)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::vector<Copy> copies = ListCopies(module);
  ASSERT_EQ(copies.size(), 193u);
  host::EndModule(module.Module());
  const Int live = host::GetLiveBlockCount();
  const Int interned = host::GetInternedIdCount();
  host::DeactivateModule(module.Module()); // the at-exit functions, the module still mapped
  // Only the interned identifiers that the module's holders released are freed, and with the
  // last of them the host's table.
  const Int freed = interned - host::GetInternedIdCount();
  EXPECT_EQ(host::GetLiveBlockCount(), live - freed - (freed > 0 && host::GetInternedIdCount() == 0 ? 1 : 0));
  for (const Copy& copy : copies)
  {
    SCOPED_TRACE(std::string(copy._file) + ": " + copy._expected);
    EXPECT_EQ(copy._id->_chars, nullptr);
    EXPECT_EQ(copy._id->_packed, 0u);
  }
}

} // namespace
} // namespace yarbo::testing
