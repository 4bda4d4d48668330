// The record routines, in this process: how they fill and link records, and the faults they
// stop the program on.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/loader/record_walk.h"
#include "host/memory/allocator.h"
#include "yarbo/at_exit.h"
#include "yarbo/binary_glue.h"
#include "yarbo/class_interface.h"
#include "yarbo/definitions.h"
#include "yarbo/hash_map_storage.h"
#include "yarbo/interned_id.h"
#include "yarbo/records.h"
#include "yarbo/refcount.h"

namespace yarbo::testing {
namespace {

std::string_view View(const Id& id)
{
  return id.GetView();
}

struct PathRow
{
  const char* _path;
  const char* _name;
};

// The last slash decides, and a backslash counts only when the path has no slash at all. So
// "C:\yarbo/source\kd_register.cpp" keeps "source\kd_register.cpp", while the same path with
// backslashes alone gives "kd_register.cpp". A path with neither is its own name, and one that
// ends in a slash has an empty name.
TEST(RecordRoutines, ASourceFileIsNamedByThePartOfItsPathAfterTheLastSlashOrElseBackslash)
{
  constexpr PathRow rows[] = {
    {"/work/modules/kaleidon_general.module/source/kd_register.cpp", "kd_register.cpp"},
    {"C:\\yarbo\\source\\kd_register.cpp", "kd_register.cpp"},
    {"register", "register"},
    {"C:\\yarbo/source\\kd_register.cpp", "source\\kd_register.cpp"},
    {"a/b\\c/", ""},
    {"", ""},
  };
  for (const PathRow& row : rows)
  {
    SCOPED_TRACE(row._path);
    // Each row gets fresh zeroed records, because filling a source file record a second time stops
    // the program.
    ModuleRecord module = {};
    SourceFileRecord file = {};
    DeclareTranslationUnit(file, module, row._path, 0);
    EXPECT_EQ(file._id.GetView(), row._name);
    // Comparing the packed value as well shows that the identifier is encoded exactly as MakeId
    // encodes the bare name, which equal text alone would not prove.
    EXPECT_EQ(file._id._packed, MakeId(row._name)._packed);
  }
}

TEST(RecordRoutines, SourceFilesAndDeclarationsGoInFrontDefinitionsAtTheEnd)
{
  // The records are linked by address, so they are static: they outlive the test body, and they
  // start out zeroed, which is what the routines take for a record not yet filled.
  static ModuleRecord framework;
  static SourceFileRecord first, second;
  DeclareTranslationUnit(first, framework, "src/first.cpp", SOURCE_FLAG_REGISTER);
  DeclareTranslationUnit(second, framework, "second", 0);
  EXPECT_EQ(framework._sourceFiles, &second);
  EXPECT_EQ(second._next, &first);
  EXPECT_EQ(first._flags, 0x301u);
  // A source file record is its own owner, whereas declarations and definitions have as owner the
  // file that they were made in.
  EXPECT_EQ(first._owner, &first);
  EXPECT_EQ(first._module, &framework);
  EXPECT_EQ(first._kind, RECORD_SOURCE_FILE);

  static DeclarationRecord a, b;
  Declare(a, RECORD_REGISTRY, MakeId("net.yarbo.a"), first);
  Declare(b, RECORD_VALUE, MakeId("net.yarbo.b"), second, 0x400);
  // Both declarations land in the one list of the framework although they come from different
  // source files. The later one is the head, so walking the raw list gives the reverse of the
  // order of declaration.
  EXPECT_EQ(framework._declarations, &b);
  EXPECT_EQ(b._next, &a);
  // Declare adds bit 1 to the flags it is given: 0 becomes 1, and 0x400 becomes 0x401.
  EXPECT_EQ(a._flags, 1u);
  EXPECT_EQ(b._flags, 0x401u);
  EXPECT_EQ(a._owner, &first);

  static StartableDefinition c, d;
  Define(c, RECORD_CLASS, MakeId("net.yarbo.c"), first);
  // This has to be checked before d is defined, since c was defined without the flag and d is what
  // brings it to the file.
  EXPECT_EQ(first._flags & RECORD_FLAG_SOURCE_TAKES_OVER, 0u);
  DefineStartable(d, RECORD_VALUE, MakeId("net.yarbo.d"), first, nullptr, nullptr, RECORD_FLAG_SOURCE_TAKES_OVER);
  const std::vector<RecordHead*> definitions = host::DefinitionsOf(first);
  ASSERT_EQ(definitions.size(), 2u);
  // Definitions are appended, so c stays first and d follows, the opposite of the two lists above.
  EXPECT_EQ(definitions[0], &c);
  EXPECT_EQ(definitions[1], &d);
  EXPECT_EQ(c._flags, 0x201u);
  // A definition starts from 0x201 where a declaration starts from 1. The flag passed in is kept,
  // and DefineStartable adds its own mark even though both function arguments are null.
  EXPECT_EQ(d._flags, 0x201u | RECORD_FLAG_SOURCE_TAKES_OVER | RECORD_MARK_STARTABLE);
  EXPECT_NE(first._flags & RECORD_FLAG_SOURCE_TAKES_OVER, 0u) << "the source file takes the flag over";
}

// Source files can attach themselves to a module record before DeclareModule fills it, so that
// routine must leave the file list and the dependencies as it finds them. Resetting either would
// lose what was registered earlier.
TEST(RecordRoutines, AModuleRecordKeepsTheListsThatFilesMadeBeforeItWasDeclared)
{
  static ModuleRecord module;
  static SourceFileRecord early, owner;
  DeclareTranslationUnit(early, module, "early.cpp", 0);
  DeclareTranslationUnit(owner, module, "register", SOURCE_FLAG_REGISTER);
  static const Id dependencies[] = {MakeId("net.yarbo.core.framework")};
  SetModuleDependencies(module, dependencies, 1);
  ExportRecord& exported = ThisModuleExport();
  // The chain belongs to the whole process and may already hold records, so the old head is
  // remembered and compared instead of being taken for null.
  ModuleRecord* previous = exported._chain;
  DeclareModule(module, "net.yarbo.test.framework", owner, MODULE_FLAG_FRAMEWORK);
  EXPECT_EQ(module._id.GetView(), "net.yarbo.test.framework");
  EXPECT_EQ(module._flags, MODULE_FLAG_FRAMEWORK);
  EXPECT_EQ(module._owner, &owner);
  EXPECT_EQ(module._sourceFiles, &owner);
  EXPECT_EQ(owner._next, &early);
  // The record keeps the address of the array and not a copy, so the array has to live as long as
  // the record does.
  EXPECT_EQ(module._dependencies, dependencies);
  EXPECT_EQ(exported._chain, &module);
  EXPECT_EQ(module._chainNext, previous);
  EXPECT_EQ(module._export, &exported);
  // The module record is itself a definition of its owner file, and here the first one.
  EXPECT_EQ(owner._firstDefinition, &module);
}

TEST(RecordRoutines, HeaderUsesGoInFrontAndAUseRecordedOncePerModuleStaysWithItsFirstFile)
{
  static ModuleRecord module;
  static SourceFileRecord file, other;
  DeclareTranslationUnit(file, module, "kd_register.cpp", 0);
  DeclareTranslationUnit(other, module, "kd_other.cpp", 0);
  static DeclarationRecord declaration;
  static HeaderUseRecord first, second, once;
  DeclareHeaderUse(first, declaration, file, "yarbo/a");
  DeclareHeaderUse(second, declaration, file, "yarbo/b");
  EXPECT_EQ(file._uses, &second);
  EXPECT_EQ(second._next, &first);
  EXPECT_EQ(first._declaration, &declaration);
  EXPECT_STREQ(first._header, "yarbo/a");
  EXPECT_EQ(first._flags, 0);
  DeclareHeaderUseOnce(once, declaration, file, "yarbo/c");
  // The same use record is offered again from another file. The call changes nothing and does not
  // stop the program: the record stays with the first file, and the list of the second stays
  // empty.
  DeclareHeaderUseOnce(once, declaration, other, "yarbo/c");
  EXPECT_EQ(once._file, &file);
  EXPECT_EQ(other._uses, nullptr);
}

TEST(RecordRoutines, AtExitFunctionsRunLastRegisteredFirst)
{
  // Static, so that the lambda below can write to it without a capture; a lambda with captures
  // would not convert to the plain function pointer that an exit entry holds.
  static std::vector<int> order;
  static int subjects[3] = {1, 2, 3};
  // Other code in this process may have registered entries already, so the test counts from the
  // present number and not from zero.
  Int before = 0;
  GetAtExitEntries(before);
  for (int& subject : subjects)
    RegisterAtExit([](void* s) { order.push_back(*static_cast<int*>(s)); }, &subject);
  Int count = 0;
  const AtExitEntry* entries = GetAtExitEntries(count);
  ASSERT_EQ(count, before + 3);
  // The entries are stored in order of registration, with the newest last. Running them goes from
  // the end to the front, which turns the subjects 1, 2, 3 into 3, 2, 1.
  EXPECT_EQ(entries[count - 1]._subject, &subjects[2]);
  // Earlier entries of this process run too; only these three write to `order`.
  RunAtExitFunctions();
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  // Running the functions also empties the list, so a second run would not call them again.
  GetAtExitEntries(count);
  EXPECT_EQ(count, 0);
}

TEST(RecordRoutines, AnInterfaceDeclarationGoesInFrontAndItsReleaseDropsTheDataTypeTheHostStored)
{
  static ModuleRecord framework;
  static SourceFileRecord file;
  DeclareTranslationUnit(file, framework, "register", SOURCE_FLAG_REGISTER);
  static DeclarationRecord registry;
  Declare(registry, RECORD_REGISTRY, MakeId("net.yarbo.test.registry"), file);
  static InterfaceDeclaration single, listed;
  // Only two of the three places are filled. Static storage leaves the last one null, so a null
  // entry follows the two bases.
  static const InterfaceDeclaration* bases[3];
  bases[0] = &g_ObjectInterfaceDeclaration;
  bases[1] = &g_ObserverObjectInterfaceDeclaration;
  Int before = 0;
  GetAtExitEntries(before);
  DeclareInterface(single, "net.yarbo.test.single", file, 0x30000000, &g_ObjectInterfaceDeclaration, "A@1\0",
                   "yarbo.Single");
  DeclareInterface(listed, "net.yarbo.test.listed", file, 0x50000000, bases, "", "yarbo.Listed");
  EXPECT_EQ(framework._declarations, &listed);
  EXPECT_EQ(listed._next, &single);
  EXPECT_EQ(single._next, &registry);
  EXPECT_EQ(single._owner, &file);
  // Beyond the flags passed in, both declarations get bit 1, as with Declare. This one also gains
  // 0x400, which the caller did not pass, and the next one does not.
  EXPECT_EQ(single._flags, 0x30000401u);
  EXPECT_EQ(listed._flags, 0x50000001u);
  // The same field holds either the single base itself or the address of an array of bases,
  // depending on how the interface was declared.
  EXPECT_EQ(single._base, &g_ObjectInterfaceDeclaration);
  EXPECT_EQ(listed._base, bases);
  EXPECT_EQ(View(single._secondId), "net.yarbo.test.single");

  // A data type the host stored, with one reference besides the declaration's.
  static StaticBlock<DataTypeRecord> type;
  // Two units stand for two references. The release takes one, leaving kCountUnit, so the static
  // block is never released down to zero.
  type._count = 2 * kCountUnit;
  single._dataType = &type._value;
  Int count = 0;
  const AtExitEntry* entries = GetAtExitEntries(count);
  ASSERT_EQ(count, before + 2);
  EXPECT_EQ(entries[count - 2]._subject, &single);
  // The entry is called by hand instead of running the whole list, so that the state after each
  // release can be checked and no other entry of the process is run.
  entries[count - 2]._function(entries[count - 2]._subject);
  EXPECT_EQ(single._dataType, nullptr);
  EXPECT_EQ(type._count, kCountUnit);
  // The release empties the second identifier but leaves the first, so the declaration can still
  // be named afterwards.
  EXPECT_TRUE(single._secondId.IsEmpty());
  EXPECT_EQ(View(single._id), "net.yarbo.test.single");
  // No data type was stored in this declaration, so its release has to cope with a null one and
  // still empty the second identifier.
  entries[count - 1]._function(entries[count - 1]._subject);
  EXPECT_TRUE(listed._secondId.IsEmpty());
}

// The copy is taken at the moment of the call. A declaration that is still empty then gives a
// definition with kind 0 and an empty identifier, and the pointer kept beside the copy is the way
// to what the declaration holds later.
TEST(RecordRoutines, AReferenceTypeCopiesTheDeclarationAsItStandsAndPointsAtIt)
{
  static ModuleRecord module;
  static SourceFileRecord file;
  DeclareTranslationUnit(file, module, "interface_registration.cpp", SOURCE_FLAG_GENERATED_REGISTRATION);
  static InterfaceDeclaration empty;
  static const InterfaceDeclaration filled =
    MakeInterfaceDeclaration("net.yarbo.test.filled", 0x30000000, &g_ObjectInterfaceDeclaration, "", "yarbo.Filled");
  static ReferenceTypeDefinition early, late;
  DefineReferenceType(early, empty, file, "yarbo::EarlyRef");
  DefineReferenceType(late, filled, file, "yarbo::LateRef");
  EXPECT_EQ(early._kind, 0u);
  EXPECT_TRUE(early._id.IsEmpty());
  EXPECT_EQ(late._kind, RECORD_INTERFACE);
  EXPECT_EQ(late._id, filled._id);
  for (const ReferenceTypeDefinition* d : {&early, &late})
  {
    // The flags, the owner and the not-placed value do not depend on whether the declaration was
    // filled.
    EXPECT_EQ(d->_flags, 0x40201u);
    EXPECT_EQ(d->_owner, &file);
    EXPECT_EQ(d->_notPlaced, kInterfaceNotPlaced);
  }
  EXPECT_EQ(early._declaration, &empty);
  EXPECT_STREQ(late._referenceClassName, "yarbo::LateRef");
  EXPECT_EQ(host::DefinitionsOf(file), (std::vector<RecordHead*>{&early, &late}));
  EXPECT_EQ(file._flags & RECORD_FLAG_SOURCE_TAKES_OVER, 0u);
}

TEST(RecordRoutines, InitStepsKeepTheirOrderOfRegistration)
{
  // The link to the next step is left out of the initializer, so it starts as null and
  // registration fills it in.
  static InitStepRecord a = {"configuration", nullptr, nullptr};
  static InitStepRecord b = {"cpuidinit", nullptr, nullptr};
  RegisterInitStep(a);
  RegisterInitStep(b);
  std::vector<const InitStepRecord*> steps;
  for (const InitStepRecord* step = GetInitSteps(); step; step = step->_next)
    steps.push_back(step);
  ASSERT_GE(steps.size(), 2u);
  // Other steps may have been registered earlier in this process, so only the last two are
  // compared. Finding them in this order shows that a new step goes to the end of the list.
  EXPECT_EQ(steps[steps.size() - 2], &a);
  EXPECT_EQ(steps.back(), &b);
}

// Death tests: the diagnostics go to standard output, which the child sends to standard error
// so that the expectation sees them.
void SendOutputToErrors()
{
  dup2(STDERR_FILENO, STDOUT_FILENO);
}

TEST(RecordRoutines, AnIdentifierHolderGoesInFrontAndItsReleaseDropsOneReference)
{
  static ModuleRecord framework;
  static InternedIdHolder first, second;
  // The address serves only as a non-null value, to show that registration clears the target;
  // nothing here reads through it as an identifier.
  static const InternedId* firstTarget = reinterpret_cast<const InternedId*>(&framework);
  static const InternedId* secondTarget;
  RegisterInternedId(framework, first, firstTarget, "net.yarbo.test.first");
  RegisterInternedId(framework, second, secondTarget, "net.yarbo.test.second");
  EXPECT_EQ(firstTarget, nullptr) << "the target is cleared";
  EXPECT_EQ(framework._internIds, &second);
  EXPECT_EQ(second._next, &first);
  EXPECT_EQ(first._target, &firstTarget);
  EXPECT_STREQ(first._text, "net.yarbo.test.first");
  // A holder that was never interned: its release does nothing.
  ReleaseInternedId(&first);
  EXPECT_EQ(firstTarget, nullptr);
  // One held elsewhere too: only the holder's reference goes.
  static StaticBlock<InternedId> shared;
  // With two units the release leaves one, as if another holder still used the identifier.
  shared._count = 2 * kCountUnit;
  secondTarget = &shared._value;
  ReleaseInternedId(&second);
  EXPECT_EQ(secondTarget, nullptr);
  EXPECT_EQ(shared._count, kCountUnit);
}

TEST(RecordRoutines, AHashMapsStorageIsFreedNodeByNodeAndLeftEmpty)
{
  HashMapStorage empty;
  EXPECT_EQ(empty._table, nullptr);
  // The mask is the number of buckets less one, so all bits set stands for no buckets: adding one
  // wraps round to 0. A table of four entries has mask 3.
  EXPECT_EQ(empty._mask, ~UInt(0));
  EXPECT_EQ(empty._count, 0);
  EXPECT_FLOAT_EQ(empty._loadFactor, 0.65f);
  DestroyHashMapStorage(empty);
  EXPECT_EQ(empty._mask, ~UInt(0));

  // The count of live blocks is taken before the first allocation. The six blocks below, namely
  // the table, the node lists and four nodes, must all be gone when it is compared again.
  const Int live = host::GetLiveBlockCount();
  HashMapStorage map;
  map._mask = 3;
  map._table =
    static_cast<HashMapStorage::Entry*>(SystemInterface::Alloc(4 * sizeof(HashMapStorage::Entry), YARBO_HERE));
  map._nodeLists = SystemInterface::Alloc(64, YARBO_HERE);
  ASSERT_TRUE(map._table && map._nodeLists);
  // The buckets cover the cases that the release walks through: 0 and 3 hold one node, 2 holds a
  // chain of two, and 1 is empty.
  for (UInt bucket : {0u, 2u, 2u, 3u})
  {
    auto* node = static_cast<HashMapNode*>(SystemInterface::Alloc(sizeof(HashMapNode), YARBO_HERE));
    ASSERT_NE(node, nullptr);
    // The new node goes in front, so in bucket 2 the second node points to the first. The end
    // pointer is set only for the first node of a bucket, which stays last from then on.
    node->_next = map._table[bucket]._first;
    map._table[bucket]._first = node;
    if (!map._table[bucket]._last)
      map._table[bucket]._last = node;
    ++map._count;
  }
  DestroyHashMapStorage(map);
  EXPECT_EQ(host::GetLiveBlockCount(), live);
  EXPECT_EQ(map._count, 0);
  EXPECT_EQ(map._table, nullptr);
  EXPECT_EQ(map._nodeLists, nullptr);
  EXPECT_EQ(map._mask, ~UInt(0));
}

TEST(RecordRoutinesDeathTest, AnIdentifierHolderLinkedTwiceStopsTheProgram)
{
  static ModuleRecord framework;
  static InternedIdHolder holder;
  static const InternedId* target;
  // The first registration runs outside the death statement and must succeed, so the second one
  // alone can stop the program.
  RegisterInternedId(framework, holder, target, "net.yarbo.test.twice");
  EXPECT_DEATH(
    {
      SendOutputToErrors();
      RegisterInternedId(framework, holder, target, "net.yarbo.test.twice");
    },
    "Record net.yarbo.test.twice: the identifier holder is already linked");
}

TEST(RecordRoutinesDeathTest, ARecordFilledTwiceStopsTheProgram)
{
  static ModuleRecord module;
  static SourceFileRecord file;
  DeclareTranslationUnit(file, module, "twice.cpp", 0);
  EXPECT_DEATH(
    {
      SendOutputToErrors();
      DeclareTranslationUnit(file, module, "twice.cpp", 0);
    },
    "Record twice.cpp: the record is already filled");
  static DeclarationRecord declaration;
  Declare(declaration, RECORD_VALUE, MakeId("net.yarbo.twice"), file);
  // Define refuses a record that Declare has filled: the check looks at the record and not at
  // which routine filled it, so one record cannot serve as both.
  EXPECT_DEATH(
    {
      SendOutputToErrors();
      Define(declaration, RECORD_VALUE, MakeId("net.yarbo.twice"), file);
    },
    "Record net.yarbo.twice: the record is already filled");
}

TEST(RecordRoutinesDeathTest, AnIdentifierThatOwnsItsCharactersStopsTheProgram)
{
  static ModuleRecord module;
  static SourceFileRecord file;
  DeclareTranslationUnit(file, module, "owned.cpp", 0);
  Id owned = MakeId("net.yarbo.owned");
  // MakeId gives an identifier without this bit. Setting it by hand leaves the characters
  // readable, which is why the message can still name the record.
  owned._packed |= kIdOwnedBit;
  static DeclarationRecord declaration;
  EXPECT_DEATH(
    {
      SendOutputToErrors();
      Declare(declaration, RECORD_VALUE, owned, file);
    },
    "Record net.yarbo.owned: the identifier owns its characters");
}

TEST(RecordRoutinesDeathTest, ReservedFlagBitsWithout0x8000StopTheProgram)
{
  static ModuleRecord module;
  static SourceFileRecord file;
  DeclareTranslationUnit(file, module, "flags.cpp", 0);
  // The loop tries each of the 32 bits alone and ends when the shift pushes the top bit out and
  // leaves 0.
  for (UInt32 bit = 1; bit != 0; bit <<= 1)
  {
    SCOPED_TRACE(bit);
    // The mask holds eight bits: 0x2, 0x4, 0x8, 0x10, 0x40, 0x80000, 0x100000 and 0x800000. Each
    // of them is refused on its own, and the other 24 must pass.
    const Bool reserved = (bit & 0x98005eu) != 0;
    if (reserved)
    {
      DeclarationRecord record = {};
      EXPECT_DEATH(
        {
          SendOutputToErrors();
          Declare(record, RECORD_VALUE, MakeId("net.yarbo.flags"), file, bit);
        },
        "Record net.yarbo.flags: the flags carry a bit that the host reserves");
    }
    DeclarationRecord allowed = {};
    // Together with 0x8000 a reserved bit is accepted and kept. For 0x2 the flags passed are
    // 0x8002, and the record ends up with 0x8003.
    const UInt32 flags = reserved ? bit | 0x8000u : bit;
    Declare(allowed, RECORD_VALUE, MakeId("net.yarbo.flags"), file, flags);
    EXPECT_EQ(allowed._flags, flags | 1u);
    file._module->_declarations = nullptr; // the record leaves this scope
  }
}

TEST(RecordRoutinesDeathTest, ADependencyListSetTwiceStopsTheProgram)
{
  static ModuleRecord module;
  static const Id dependencies[] = {MakeId("net.yarbo.core.framework")};
  SetModuleDependencies(module, dependencies, 1);
  // Passing the very same list again is refused too; the check does not compare the contents.
  EXPECT_DEATH(
    {
      SendOutputToErrors();
      SetModuleDependencies(module, dependencies, 1);
    },
    "its dependency list is already set");
}

TEST(RecordRoutinesDeathTest, ADeclarationInAnUndeclaredSourceFileStopsTheProgram)
{
  // This record never goes through DeclareTranslationUnit and stays zeroed, so it leads to no
  // module whose list could take the declaration.
  static SourceFileRecord file;
  static DeclarationRecord declaration;
  EXPECT_DEATH(
    {
      SendOutputToErrors();
      Declare(declaration, RECORD_VALUE, MakeId("net.yarbo.orphan"), file);
    },
    "Record net.yarbo.orphan: its source file is not declared");
}

TEST(RecordRoutinesDeathTest, IdentifierConstantsOfAnUndeclaredSourceFileStopTheProgram)
{
  static SourceFileRecord file;
  static constinit Id constants[] = {MakeId("GLSL"), MakeId("HLSL")};
  Int before = 0;
  (void)GetAtExitEntries(before);
  // The failing call runs in the child process, so it leaves no entries in this one, and the count
  // further down can still be compared with the number taken before. The message names the first
  // constant of the list.
  EXPECT_DEATH(
    {
      SendOutputToErrors();
      RegisterIdentifierConstantReleases(file, {&constants[0], &constants[1]});
    },
    "Record GLSL: its source file is not declared");

  // Once the file is declared, the releases follow in the order given.
  static ModuleRecord module;
  DeclareTranslationUnit(file, module, "constants.cpp", 0);
  // The constants are passed in the reverse of their array order, which tells the order of the
  // call apart from the order in memory.
  RegisterIdentifierConstantReleases(file, {&constants[1], &constants[0]});
  Int count = 0;
  const AtExitEntry* entries = GetAtExitEntries(count);
  ASSERT_EQ(count, before + 2);
  EXPECT_EQ(entries[before]._function, &ReleaseIdentifierConstant);
  EXPECT_EQ(entries[before]._subject, &constants[1]);
  EXPECT_EQ(entries[before + 1]._subject, &constants[0]);
}

TEST(RecordRoutines, CallingTheInitializerBeforeTheHostStoredItReportsAndFails)
{
  ExportRecord& exported = ThisModuleExport();
  // The test holds only while no host has stored an initializer in the export record of this
  // process, so that is made sure of first.
  ASSERT_EQ(exported._getInitializer, nullptr);
  static DeclarationRecord declaration;
  ::testing::internal::CaptureStdout();
  // Without an initializer the call reports to standard output and returns false instead of
  // stopping the program, so callers have to look at the result.
  EXPECT_FALSE(CallInitializer(declaration));
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("CRITICAL: Assertion failed: g_yarbo.GetInitializer()"), std::string::npos) << output;
}

} // namespace
} // namespace yarbo::testing
