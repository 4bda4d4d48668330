#include <gtest/gtest.h>

#include <string>

#include "host/objects/interfaces.h"
#include "tests/host_objects/test_classes.h"
#include "yarbo/error_interface.h"

namespace yarbo::testing {
namespace {

std::vector<std::string> Names(const char* text)
{
  std::vector<std::string> names;
  for (const char* p = text; *p; p += names.back().size() + 1)
    names.emplace_back(p);
  return names;
}

TEST(InterfaceDeclarationTest, MethodNamesAreNameAtHashInSlotOrderEndedByAnEmptyString)
{
  const std::vector<std::string> names = Names(ErrorInterface::kMethodNames);
  ASSERT_EQ(names.size(), 15u);
  EXPECT_EQ(names[4].substr(0, 11), "GetMessage@");
  EXPECT_EQ(names[0].substr(0, 12), "GetLocation@");
  for (const std::string& name : names)
  {
    SCOPED_TRACE(name);
    const std::string hash = name.substr(name.find('@') + 1);
    EXPECT_GE(hash.size(), 1u);
    EXPECT_LE(hash.size(), 16u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(hash[0], '0');
  }
  // Methods with the same signature text share the hash; the object part has seven slots.
  EXPECT_EQ(names[4].substr(names[4].find('@')), names[6].substr(names[6].find('@')));
  EXPECT_NE(names[0].substr(names[0].find('@')), names[4].substr(names[4].find('@')));
  EXPECT_EQ(Names(ObjectInterface::kMethodNames).size(), 7u);
  const char* end = ErrorInterface::kMethodNames;
  for (const std::string& name : names)
    end += name.size() + 1;
  EXPECT_EQ(*end, 0);
}

TEST(InterfaceDeclarationTest, TheHostDeclaresTheObjectAndErrorInterfaces)
{
  const InterfaceDeclaration* object = host::FindInterfaceDeclaration(ObjectInterface::kId);
  const InterfaceDeclaration* error = host::FindInterfaceDeclaration(ErrorInterface::kId);
  ASSERT_TRUE(object && error);
  EXPECT_EQ(host::GetInterfaceSlotCount(*object), 7);
  EXPECT_EQ(host::GetInterfaceSlotCount(*error), 15);
  ASSERT_EQ(error->_baseCount, 1);
  EXPECT_EQ(error->_bases[0], ObjectInterface::kId);
  EXPECT_EQ(error->_flags, 0x50000000u | RECORD_FLAG_DECLARATION | 0x400u);
  EXPECT_EQ(object->_flags, 0x30000000u | RECORD_FLAG_DECLARATION);
  EXPECT_EQ(host::GetInterfaceMethodName(*error, 4).substr(0, 11), "GetMessage@");
  EXPECT_EQ(host::GetInterfaceMethodName(*error, 15), "");
}

constexpr Id kObjectBase[] = {ObjectInterface::kId};

TEST(InterfaceDeclarationTest, SlotCountComesFromTheNamesOrTheCount)
{
  const InterfaceDeclaration named = MakeDeclaration(MakeId("test.declaration.named"), "A@1\0B@2\0C@3\0");
  const InterfaceDeclaration counted = MakeDeclaration(MakeId("test.declaration.counted"), nullptr, 5);
  EXPECT_EQ(host::GetInterfaceSlotCount(named), 3);
  EXPECT_EQ(host::GetInterfaceSlotCount(counted), 5);
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(named).IsOk());
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(counted).IsOk());
  EXPECT_EQ(host::FindInterfaceDeclaration(named._id), &named);
  EXPECT_EQ(host::FindInterfaceDeclaration(counted._id), &counted);
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(named).IsOk());
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(counted).IsOk());
  EXPECT_EQ(host::FindInterfaceDeclaration(named._id), nullptr);
}

TEST(InterfaceDeclarationTest, TheSameInterfaceFromTwoBinariesIsKnownUntilBothAreGone)
{
  const InterfaceDeclaration first = MakeDeclaration(MakeId("test.declaration.shared"), "A@1\0", 0, kObjectBase, 1);
  const InterfaceDeclaration second = MakeDeclaration(MakeId("test.declaration.shared"), "A@1\0", 0, kObjectBase, 1);
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(first).IsOk());
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(second).IsOk());
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(first).IsOk());
  EXPECT_EQ(host::FindInterfaceDeclaration(first._id), &second);
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(second).IsOk());
  EXPECT_EQ(host::FindInterfaceDeclaration(first._id), nullptr);
}

struct RefusedCase
{
  const char* what;
  InterfaceDeclaration declaration;
};

TEST(InterfaceDeclarationTest, InconsistentDeclarationsAreRefusedAndNothingIsRecorded)
{
  const InterfaceDeclaration known = MakeDeclaration(MakeId("test.declaration.known"), "A@1\0B@2\0");
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(known).IsOk());
  const RefusedCase cases[] = {
    {"count disagrees with the names", MakeDeclaration(MakeId("test.declaration.bad"), "A@1\0", 2)},
    {"bases counted but missing", MakeDeclaration(MakeId("test.declaration.bad"), "A@1\0", 0, nullptr, 1)},
    {"other slot count than the known one", MakeDeclaration(MakeId("test.declaration.known"), "A@1\0")},
    {"other bases than the known one",
     MakeDeclaration(MakeId("test.declaration.known"), "A@1\0B@2\0", 0, kObjectBase, 1)},
  };
  for (const RefusedCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    Result<void> r = host::RegisterInterfaceDeclaration(c.declaration);
    EXPECT_TRUE(r.GetError().Is(IllegalArgumentId()));
    EXPECT_NE(host::FindInterfaceDeclaration(c.declaration._id), &c.declaration);
    EXPECT_FALSE(host::UnregisterInterfaceDeclaration(c.declaration).IsOk());
  }
  EXPECT_FALSE(host::RegisterInterfaceDeclaration(known).IsOk()) << "registered twice";
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(known).IsOk());
  EXPECT_FALSE(host::UnregisterInterfaceDeclaration(known).IsOk());
}

} // namespace
} // namespace yarbo::testing
