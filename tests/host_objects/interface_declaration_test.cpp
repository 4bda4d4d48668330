/*
 * Checks interface declaration records from two sides: the packed text of method names with their
 * signature hashes, and the host's lookup of a declaration by its Id. The first tests only read
 * text and compare hashes. The later ones build records as locals, register them, find them again
 * by address and unregister them. The host's table outlives each test, so a record has to be
 * unregistered before its local goes out of scope, or a lookup could return a dead address.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/objects/interfaces.h"
#include "tests/host_objects/test_classes.h"
#include "yarbo/error_interface.h"
#include "yarbo/signature_types.h"

namespace yarbo::testing {
namespace {

// Splits a packed list in which a null byte ends each name and an empty name ends the list.
// "A@1\0B@2\0" gives {"A@1", "B@2"}: the literal's own terminator supplies the empty name. The
// text is dereferenced at once, so it must not be null.
std::vector<std::string> Names(const char* text)
{
  std::vector<std::string> names;
  // The step runs after the append, so back() is the name just copied and the extra 1 skips its
  // terminator. Empty text never enters the loop, so back() is not called on an empty vector.
  for (const char* p = text; *p; p += names.back().size() + 1)
    names.emplace_back(p);
  return names;
}

TEST(InterfaceDeclarationTest, MethodNamesAreNameAtHashInSlotOrderEndedByAnEmptyString)
{
  const std::vector<std::string> names = Names(ErrorInterface::kMethodNames);
  // An ASSERT, because the fixed indexes below would read past the vector if names were lacking.
  ASSERT_EQ(names.size(), 15u);
  EXPECT_EQ(names[4].substr(0, 11), "GetMessage@");
  EXPECT_EQ(names[0].substr(0, 12), "GetLocation@");
  for (const std::string& name : names)
  {
    SCOPED_TRACE(name);
    // Without an '@', npos + 1 wraps to 0 and the whole name is taken for the hash.
    const std::string hash = name.substr(name.find('@') + 1);
    EXPECT_GE(hash.size(), 1u);
    // Sixteen hexadecimal digits hold 64 bits. Leading zeros are not written, so a smaller hash
    // has fewer digits.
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

struct SignatureCase
{
  const char* _a;
  const char* _b;
  bool _sameTypes;
};

// The hash covers the types alone: not the parameter names, not the spacing.
TEST(InterfaceDeclarationTest, TheSignatureHashCoversTheTypesAlone)
{
  // Rows marked false differ in the types that remain once names are dropped: "(Int a, Int b)"
  // leaves two parameters, "(Int ab)" one. In Pair<A, B> the comma belongs to the type and does
  // not end the parameter. The trailing const and the result type count as well.
  const SignatureCase cases[] = {
    {"void (const Matrix& camera)", "void (const Matrix& view)", true},
    {"void (const Matrix& camera)", "void (const Matrix &view)", true},
    {"void (PerformanceEvent * &event)", "void (PerformanceEvent*& e)", true},
    {"Result<void> (const KaleidonContextRef& context, Int size)", "Result<void> (const KaleidonContextRef& c, Int n)",
     true},
    {"Int (Int level) const", "Int (Int index)  const", true},
    {"void (const Pair<A, B>& pair)", "void (const Pair<A, B>& p)", true},
    {"void (Int)", "void (Int count)", true},
    {"void (const Matrix& m)", "void (Matrix& m)", false},
    {"void (const Matrix& m)", "void (const Vector& m)", false},
    {"Int () const", "Int ()", false},
    {"void (Int a, Int b)", "void (Int ab)", false},
    {"void (const Pair<A, B>& p)", "void (const Pair<A, C>& p)", false},
    {"Result<void> (Int n)", "void (Int n)", false},
  };
  for (const SignatureCase& c : cases)
  {
    SCOPED_TRACE(::testing::Message() << c._a << " and " << c._b);
    EXPECT_EQ(HaveSameTypes(c._a, c._b), c._sameTypes);
    // For a false row this also demands that the two hashes differ, so a collision between the
    // listed texts fails here.
    EXPECT_EQ(HashMethodSignature(c._a) == HashMethodSignature(c._b), c._sameTypes);
  }
}

TEST(InterfaceDeclarationTest, TheHostDeclaresTheObjectAndErrorInterfaces)
{
  const InterfaceDeclaration* object = host::FindInterfaceDeclaration(ObjectInterface::kId);
  const InterfaceDeclaration* error = host::FindInterfaceDeclaration(ErrorInterface::kId);
  ASSERT_TRUE(object && error);
  EXPECT_EQ(host::GetInterfaceSlotCount(*object), 7);
  // The count includes the seven inherited slots, which leaves eight of the interface's own.
  EXPECT_EQ(host::GetInterfaceSlotCount(*error), 15);
  ASSERT_EQ(GetInterfaceBaseCount(*error), 1);
  EXPECT_EQ(GetInterfaceBase(*error, 0)->_id, ObjectInterface::kId);
  // 0x400 is the bit a record with one direct base carries; the object record has no base and
  // lacks it.
  EXPECT_EQ(error->_flags, 0x50000000u | RECORD_FLAG_DECLARATION | 0x400u);
  EXPECT_EQ(object->_flags, 0x30000000u | RECORD_FLAG_DECLARATION);
  EXPECT_EQ(host::GetInterfaceMethodName(*error, 4).substr(0, 11), "GetMessage@");
  // Slot 15 is one past the last of 0 to 14, and gives an empty name instead of failing.
  EXPECT_EQ(host::GetInterfaceMethodName(*error, 15), "");
}

const InterfaceDeclaration* const kObjectBase = &g_ObjectInterfaceDeclaration;

TEST(InterfaceDeclarationTest, SlotCountIsTheNumberOfNames)
{
  // The name after \0 must not begin with a digit from 0 to 7, which the compiler would read as
  // part of the octal escape.
  const InterfaceDeclaration named = MakeDeclaration(MakeId("test.declaration.named"), "A@1\0B@2\0C@3\0");
  const InterfaceDeclaration empty = MakeDeclaration(MakeId("test.declaration.empty"), "");
  EXPECT_EQ(host::GetInterfaceSlotCount(named), 3);
  EXPECT_EQ(host::GetInterfaceSlotCount(empty), 0);
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(named).IsOk());
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(empty).IsOk());
  // The lookup returns the registered record itself, not a copy, so the record has to stay alive
  // while it is registered.
  EXPECT_EQ(host::FindInterfaceDeclaration(named._id), &named);
  EXPECT_EQ(host::FindInterfaceDeclaration(empty._id), &empty);
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(named).IsOk());
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(empty).IsOk());
  EXPECT_EQ(host::FindInterfaceDeclaration(named._id), nullptr);
}

TEST(InterfaceDeclarationTest, BasesAreOneRecordOrANullEndedList)
{
  const InterfaceDeclaration* const two[] = {&g_ObserverObjectInterfaceDeclaration,
                                             &g_DataDictionaryObjectInterfaceDeclaration, nullptr};
  const InterfaceDeclaration listed =
    MakeInterfaceDeclaration("test.declaration.listed", 0x30000000, two, "A@1\0", "yarbo.Listed");
  const InterfaceDeclaration single =
    MakeInterfaceDeclaration("test.declaration.single", 0x30000000, kObjectBase, "A@1\0", "yarbo.Single");
  // The cast makes the null an empty list; a bare nullptr would not tell a list from a single
  // record.
  const InterfaceDeclaration none = MakeInterfaceDeclaration(
    "test.declaration.none", 0x30000000, static_cast<const InterfaceDeclaration* const*>(nullptr), "", "yarbo.None");
  // A list of two bases gives the same flags as no base at all. The single base alone adds 0x400,
  // so the flag tells how the base pointer is to be read.
  EXPECT_EQ(listed._flags, 0x30000001u);
  EXPECT_EQ(single._flags, 0x30000401u);
  EXPECT_EQ(none._flags, 0x30000001u);
  ASSERT_EQ(GetInterfaceBaseCount(listed), 2);
  EXPECT_EQ(GetInterfaceBase(listed, 0), two[0]);
  EXPECT_EQ(GetInterfaceBase(listed, 1), two[1]);
  ASSERT_EQ(GetInterfaceBaseCount(single), 1);
  EXPECT_EQ(GetInterfaceBase(single, 0), kObjectBase);
  EXPECT_EQ(GetInterfaceBaseCount(none), 0);
  for (const InterfaceDeclaration* d : {&listed, &single, &none})
  {
    EXPECT_EQ(d->_interfaceOffset, kInterfaceNotPlaced);
    EXPECT_EQ(d->_secondId, d->_id);
    EXPECT_EQ(d->_allBits, ~UInt(0));
  }
}

TEST(InterfaceDeclarationTest, TheSameInterfaceFromTwoBinariesIsKnownUntilBothAreGone)
{
  // Two records with equal content at different addresses stand for the copies that two binaries
  // would carry.
  const InterfaceDeclaration first = MakeDeclaration(MakeId("test.declaration.shared"), "A@1\0", kObjectBase);
  const InterfaceDeclaration second = MakeDeclaration(MakeId("test.declaration.shared"), "A@1\0", kObjectBase);
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(first).IsOk());
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(second).IsOk());
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(first).IsOk());
  // Removing the first must not remove the Id: the lookup moves on to the record that is still
  // registered.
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
  // Has to be registered before the cases run, since the last two rows are refused only because
  // they disagree with it.
  const InterfaceDeclaration known = MakeDeclaration(MakeId("test.declaration.known"), "A@1\0B@2\0");
  ASSERT_TRUE(host::RegisterInterfaceDeclaration(known).IsOk());
  const RefusedCase cases[] = {
    {"no method names", MakeDeclaration(MakeId("test.declaration.bad"), nullptr)},
    {"single base missing",
     [] {
       InterfaceDeclaration d = MakeDeclaration(MakeId("test.declaration.bad"), "A@1\0");
       // Claims a single base while the base pointer stays null, as MakeDeclaration was given no
       // base.
       d._flags |= INTERFACE_FLAG_SINGLE_BASE;
       return d;
     }()},
    {"other slot count than the known one", MakeDeclaration(MakeId("test.declaration.known"), "A@1\0")},
    {"other bases than the known one", MakeDeclaration(MakeId("test.declaration.known"), "A@1\0B@2\0", kObjectBase)},
  };
  for (const RefusedCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    Result<void> r = host::RegisterInterfaceDeclaration(c.declaration);
    EXPECT_TRUE(r.GetError().Is(IllegalArgumentId()));
    // Compared with the refused record and not with null, because the rows that reuse the known Id
    // still find `known`.
    EXPECT_NE(host::FindInterfaceDeclaration(c.declaration._id), &c.declaration);
    EXPECT_FALSE(host::UnregisterInterfaceDeclaration(c.declaration).IsOk());
  }
  // The same address twice is an error, whereas another record of the same Id and content is
  // accepted.
  EXPECT_FALSE(host::RegisterInterfaceDeclaration(known).IsOk()) << "registered twice";
  EXPECT_TRUE(host::UnregisterInterfaceDeclaration(known).IsOk());
  EXPECT_FALSE(host::UnregisterInterfaceDeclaration(known).IsOk());
}

} // namespace
} // namespace yarbo::testing
