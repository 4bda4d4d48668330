// The family error as the module publishes it: the records of kd_error_impl, the class in the
// class registry, the prototype that the framework's declaration resolves to, the messages of
// every code, texts shared on copy, the member description and the allocation failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/errors/error_object_class.h"
#include "host/memory/allocator.h"
#include "host/objects/classes.h"
#include "host/registry/registries.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/recording_describer.h"
#include "yarbo/definitions.h"
#include "yarbo/error_interface.h"
#include "yarbo/kaleidon_error.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/text_interface.h"

namespace yarbo::testing {
namespace {

// Checks one error class of the module from the outside, through the host's registries, the
// interface calls and the raw callbacks in the definition records. A test first loads the module,
// because the class lookup depends on the registry entry that activation makes. RecordsOf then
// hands out the definitions, NewError builds an object from the registered class, and SetErrorCode
// followed by MessageOf drives most of the behaviour checks. Ownership of the text is checked
// through its count word, and the last three tests run operations under SweepAllocations, which
// also compares live blocks.
constexpr Id kErrorClassId = MakeId("net.yarbo.kaleidon.error.kaleidon");
constexpr Id kClassRegistryId = MakeId("net.yarbo.registry.classes");

using ClassCreator = Result<ClassObject*> (*)(const SourceLocation& location, const Id& id);

// Either all three pointers are set or all are null, so one assertion on the members a test needs
// is enough. The records belong to the module; nothing here releases them.
struct ErrorRecords
{
  ComponentDefinition* _component = nullptr;
  RegistryEntryDefinition* _class = nullptr;
  StartableDefinition* _prototype = nullptr;
};

// The three definitions of kd_error_impl, checked to be the file's only ones, in order.
ErrorRecords RecordsOf(const ModuleUnderTest& module)
{
  ErrorRecords records;
  const SourceFileRecord* file = module.FindFile(kModuleId, "kd_error_impl.cpp");
  if (!file)
    return records;
  const std::vector<RecordHead*> all = host::DefinitionsOf(*file);
  // The size is tested first so that the three indexes exist, and the kinds before the
  // static_casts below, because a RecordHead tells its real type only through _kind. On a mismatch
  // the empty records go back and the caller's assertion reports it.
  if (all.size() != 3 || all[0]->_kind != RECORD_COMPONENT || all[1]->_kind != RECORD_CLASS ||
      all[2]->_kind != RECORD_VALUE)
    return records;
  records._component = static_cast<ComponentDefinition*>(all[0]);
  records._class = static_cast<RegistryEntryDefinition*>(all[1]);
  records._prototype = static_cast<StartableDefinition*>(all[2]);
  return records;
}

// Returns null when the registry or the entry is missing. Tests use that both as a failed
// precondition and as the expected state after unloading or ending the class.
const ClassObject* RegisteredErrorClass()
{
  const Registry* registry = host::FindRegistryById(kClassRegistryId);
  const void* value = registry ? host::FindEntry(registry, kErrorClassId, nullptr) : nullptr;
  // The entry yields the address of the place that holds the class pointer, hence the cast to a
  // pointer to a pointer and the extra dereference. No reference is added here.
  return value ? *static_cast<const ClassObject* const*>(value) : nullptr;
}

String MakeText(std::string_view text)
{
  return StringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE).GetValue();
}

// Narrows each code point to one char, which equals UTF-8 only for ASCII. The messages and
// suffixes compared in these tests are all ASCII.
std::string Utf8(const String& text)
{
  std::string out;
  for (char32_t c : text.GetView())
    out += static_cast<char>(c);
  return out;
}

Int CountOf(const String& text)
{
  // The count word stores references in steps of kCountUnit, so the division turns it into a plain
  // number. The text must have data, so the tests call this on non-empty texts only.
  return LoadCountWord(text.GetData()) / kCountUnit;
}

// A fresh error of the family class.
Error NewError()
{
  // A missing class and a failed creation both give a null Error, which is why callers assert on
  // IsNull before using the result.
  const ClassObject* cls = RegisteredErrorClass();
  if (!cls)
    return Error();
  Result<ObjectRef> created = ClassInterface::Create(cls, YARBO_HERE);
  return created.IsOk() ? Error(std::move(created.GetValue())) : Error();
}

std::string MessageOf(const Error& error)
{
  return Utf8(ErrorInterface::GetMessage(error));
}

// The text that the component of an error of the registered class holds.
const String& TextOf(const Error& error, const ComponentDefinition& component)
{
  // The text is the first member of the component's data, so the component's offset in the object
  // is also the text's offset. The result refers into the live object: a later SetErrorCode
  // changes what it shows.
  return *error.GetComponent<String>(ClassInterface::GetComponentOffset(RegisteredErrorClass(), component));
}

TEST(FamilyError, TheFileDefinesTheComponentTheClassAndThePrototypeInOrder)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ErrorRecords records = RecordsOf(module);
  ASSERT_TRUE(records._component && records._class && records._prototype);
  for (const RecordHead* record :
       {static_cast<const RecordHead*>(records._component), static_cast<const RecordHead*>(records._class),
        static_cast<const RecordHead*>(records._prototype)})
    EXPECT_EQ(record->_id, kErrorClassId);
  const ComponentDefinition& component = *records._component;
  ASSERT_EQ(component._interfaceCount, 1);
  EXPECT_EQ(component._interfaces[0], KaleidonErrorInterface::kId);
  EXPECT_EQ(component._componentFlags, 384u);
  // The minimum is one pointer for the text plus the 32-bit code, 8 + 4 = 12 bytes with 64-bit
  // pointers. The comparison is not an equality because alignment may pad the data.
  EXPECT_GE(component._dataSize, Int(sizeof(void*) + sizeof(UInt32)));
  const ComponentCallbacks& c = component._callbacks;
  EXPECT_TRUE(c._construct && c._destruct && c._copy && c._fillMethodTable && c._describe);
  // The success step fills both steps that need no work, the empty step both others.
  EXPECT_EQ(c._prepare, c._start);
  EXPECT_EQ(c._reset, c._end);
  // Succeeding on a null argument shows that this step does not touch the component's data.
  EXPECT_TRUE(c._prepare(nullptr).IsOk());
  c._construct(nullptr); // no data: nothing happens
}

TEST(FamilyError, TheClassIsRegisteredFromActivationToUnload)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ClassObject* cls = RegisteredErrorClass();
  ASSERT_NE(cls, nullptr);
  // The definition and the registry must hold the same class object, not two equal ones.
  EXPECT_EQ(RecordsOf(module)._class->_value, cls);
  for (const Id& interface : {ObjectInterface::kId, ErrorInterface::kId, KaleidonErrorInterface::kId})
    EXPECT_NE(ClassInterface::FindMTable(&cls->_head, interface), nullptr);
  module.Unload();
  // Only the host's registry is read after the unload; cls is not used again, since its class may
  // be gone by then.
  EXPECT_EQ(RegisteredErrorClass(), nullptr);
}

TEST(FamilyError, OnlyGetMessageDiffersFromTheHostErrorObject)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ClassObject* cls = RegisteredErrorClass();
  const ClassObject* host = host::GetErrorObjectClass();
  ASSERT_TRUE(cls && host);
  const MethodEntry* ours = ClassInterface::FindMTable(&cls->_head, ErrorInterface::kId);
  const MethodEntry* theirs = ClassInterface::FindMTable(&host->_head, ErrorInterface::kId);
  ASSERT_TRUE(ours && theirs);
  for (Int slot = 0; slot < ErrorInterface::kSlotCount; ++slot)
  {
    SCOPED_TRACE(slot);
    // Compares two booleans: in the GetMessage slot the functions must differ (false equals
    // false), and in every other slot they must be the same (true equals true). An accidental
    // override therefore fails just as a lost one does.
    EXPECT_EQ(ours[slot]._function == theirs[slot]._function, slot != ErrorInterface::kGetMessageSlot);
  }
  const ErrorRecords records = RecordsOf(module);
  const Int offset = ClassInterface::GetComponentOffset(cls, *records._component);
  // The replaced method works on the component's data, so its entry must carry the component's
  // offset within this class. The two entries of the family interface below need the same offset.
  EXPECT_EQ(ours[ErrorInterface::kGetMessageSlot]._adjust, offset);
  const MethodEntry* family = ClassInterface::FindMTable(&cls->_head, KaleidonErrorInterface::kId);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family[0]._adjust, offset);
  EXPECT_EQ(family[1]._adjust, offset);
}

TEST(FamilyError, TheDeclarationResolvesToThePrototypeWhichReportsNoError)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ErrorRecords records = RecordsOf(module);
  ASSERT_NE(records._prototype, nullptr);
  const DeclarationRecord* declaration = nullptr;
  for (RecordHead* record : module.Declarations(kKaleidonId, RECORD_VALUE))
    if (record->_id == kErrorClassId)
      declaration = static_cast<DeclarationRecord*>(record);
  ASSERT_NE(declaration, nullptr);
  ASSERT_NE(declaration->_value, nullptr);
  // Pointer identity is meant: the declaration must resolve to the very object that the
  // prototype's definition made, not to a copy.
  EXPECT_EQ(declaration->_value, records._prototype->_value);
  const Error prototype(ObjectRef::Share(static_cast<ObjectHeader*>(declaration->_value)));
  EXPECT_EQ(prototype.GetClassId(), kErrorClassId);
  EXPECT_EQ(KaleidonErrorInterface::GetErrorCode(prototype.Get()), 0u);
  EXPECT_EQ(MessageOf(prototype), "No error.");
  // A newly created error must start in the same state as the prototype, with code 0 and no text,
  // before anything is set on it.
  const Error fresh = NewError();
  ASSERT_FALSE(fresh.IsNull());
  EXPECT_EQ(MessageOf(fresh), "No error.");
}

struct MessageRow
{
  // The code is unsigned, but a code without a message of its own is printed as a signed 32-bit
  // number: 0xffffffff comes out as "-1".
  UInt32 _code;
  const char* _message;
};

// Row positions matter: the allocation test for GetMessage picks rows 1 and 12 by index, so a row
// inserted before them changes what it covers.
constexpr MessageRow kMessages[] = {
  {0, "No error."},
  {1, "The object is invalid."},
  {2, "The format is unknown."},
  {3, "The context could not be retrieved."},
  {4, "INVALID_ARGUMENT"},
  {5, "INVALID_FRAMEBUFFER_TARGET"},
  {6, "KALEIDON_UNINITIALIZED"},
  {7, "KALEIDON_UNSUPPORTED_TYPE"},
  {100, "The buffer could not be unmapped since it was not mapped before."},
  {200, "The program type is invalid."},
  {201, "The shader index is invalid."},
  {202, "The extension is not supported."},
  {203, "COMPILER_ERROR"},
  {204, "LINKER_ERROR"},
  {205, "OUT_OF_RESOURCES"},
  {206, "BUFFER_TYPE_INVALID"},
  {207, "NO_ATTRIBUTES_DEFINED"},
  {208, "INVALID_ATTRIBUTES"},
  {209, "TEXTURE_FORMAT_UNSUPPORTED"},
  {100000, "Internal kaleidon error."},
  // Codes outside the enumeration: the host's text of the value.
  {8, "8"},
  {99999, "99999"},
  {0xffffffffu, "-1"},
};

TEST(FamilyError, EveryCodeReportsItsMessageAndATextFollowsAfterAColon)
{
  YARBO_LOAD_TEST_MODULE(module);
  const Error error = NewError();
  ASSERT_FALSE(error.IsNull());
  const String text = MakeText("shader.glsl:12");
  for (const MessageRow& row : kMessages)
  {
    SCOPED_TRACE(row._code);
    // One error object serves all rows, so this call must also drop the text of the row before.
    // After row 0 ended with ": shader.glsl:12", row 1 has to read "The object is invalid." alone.
    KaleidonErrorInterface::SetErrorCode(error.Get(), row._code, String());
    EXPECT_EQ(KaleidonErrorInterface::GetErrorCode(error.Get()), row._code);
    EXPECT_EQ(MessageOf(error), row._message);
    KaleidonErrorInterface::SetErrorCode(error.Get(), row._code, MakeText(""));
    EXPECT_EQ(MessageOf(error), row._message) << "an empty text adds nothing";
    KaleidonErrorInterface::SetErrorCode(error.Get(), row._code, text);
    EXPECT_EQ(MessageOf(error), std::string(row._message) + ": shader.glsl:12");
  }
}

TEST(FamilyError, SettingTheTextItHoldsChangesOnlyTheCode)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ErrorRecords records = RecordsOf(module);
  const Error error = NewError();
  ASSERT_FALSE(error.IsNull());
  const String text = MakeText("held");
  KaleidonErrorInterface::SetErrorCode(error.Get(), static_cast<UInt32>(KALEIDON_ERROR::COMPILER_ERROR), text);
  // This is a reference to the String inside the error, so the next SetErrorCode receives the very
  // member it is about to assign.
  const String& held = TextOf(error, *records._component);
  EXPECT_EQ(held.GetData(), text.GetData());
  // Taken after the first set, so it covers both the local text and the error's reference. Setting
  // the held text again must leave it unchanged: one reference too many would leak the text, one
  // too few would free it early.
  const Int count = CountOf(text);
  KaleidonErrorInterface::SetErrorCode(error.Get(), static_cast<UInt32>(KALEIDON_ERROR::LINKER_ERROR), held);
  EXPECT_EQ(CountOf(text), count);
  EXPECT_EQ(TextOf(error, *records._component).GetData(), text.GetData());
  EXPECT_EQ(MessageOf(error), "LINKER_ERROR: held");
  KaleidonErrorInterface::SetErrorCode(error.Get(), static_cast<UInt32>(KALEIDON_ERROR::LINKER_ERROR), String());
  // A null text gives up exactly the error's own reference. The local text keeps the block alive,
  // so its count can still be read.
  EXPECT_EQ(CountOf(text), count - 1);
  EXPECT_EQ(MessageOf(error), "LINKER_ERROR");
}

TEST(FamilyError, CopiesShareTheTextAndSelfCopiesKeepIt)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ErrorRecords records = RecordsOf(module);
  const Error source = NewError();
  const Error target = NewError();
  ASSERT_FALSE(source.IsNull() || target.IsNull());
  KaleidonErrorInterface::SetErrorCode(source.Get(), static_cast<UInt32>(KALEIDON_ERROR::BUFFER_WAS_NOT_MAPPED),
                                       MakeText("vbo 3"));
  const String& text = TextOf(source, *records._component);
  // The temporary made by MakeText is gone by now, so later changes of the count come from the
  // copies alone.
  const Int count = CountOf(text);

  ASSERT_TRUE(ObjectInterface::CopyFrom(target.Get(), source.Get()).IsOk());
  EXPECT_EQ(KaleidonErrorInterface::GetErrorCode(target.Get()), 100u);
  EXPECT_EQ(MessageOf(target), MessageOf(source));
  EXPECT_EQ(TextOf(target, *records._component).GetData(), text.GetData()) << "shared, not duplicated";
  // The target's reference is the one that is added. Copying again must stay at count + 1, because
  // the target releases the same text that it takes.
  EXPECT_EQ(CountOf(text), count + 1);

  // Onto an error that already shares the text, and onto itself: the text stays alive.
  ASSERT_TRUE(ObjectInterface::CopyFrom(target.Get(), source.Get()).IsOk());
  EXPECT_EQ(CountOf(text), count + 1);
  ASSERT_TRUE(ObjectInterface::CopyFrom(source.Get(), source.Get()).IsOk());
  EXPECT_EQ(CountOf(text), count + 1);
  const auto& component = *records._component;
  const Int offset = ClassInterface::GetComponentOffset(RegisteredErrorClass(), component);
  // Calls the component's callback directly with source and destination equal, so that its own
  // handling of a self-copy is tested whatever CopyFrom does before reaching it.
  ASSERT_TRUE(component._callbacks._copy(source.GetComponent<void>(offset), source.GetComponent<void>(offset)).IsOk());
  EXPECT_EQ(CountOf(text), count + 1);
  EXPECT_EQ(MessageOf(source), "The buffer could not be unmapped since it was not mapped before.: vbo 3");

  Result<ObjectRef> clone = ObjectInterface::Clone(source.Get(), YARBO_HERE);
  ASSERT_TRUE(clone.IsOk());
  EXPECT_EQ(MessageOf(Error(std::move(clone.GetValue()))), MessageOf(source));
}

TEST(FamilyError, TheDescriptionNamesTheCodeAsUInt32AndNotTheText)
{
  YARBO_LOAD_TEST_MODULE(module);
  const Error error = NewError();
  ASSERT_FALSE(error.IsNull());
  RecordingDescriber describer;
  ASSERT_TRUE(ObjectInterface::Describe(error.Get(), &describer).IsOk());
  // Asserted rather than expected, because the first element is read below. The text member is
  // deliberately absent from the names.
  ASSERT_EQ(describer.Names(), std::vector<std::string>{"_errorCode"});
  EXPECT_EQ(describer.TypeNames(), std::vector<std::string>{"uint32"});
  const RecordedElement& element = describer.Elements()[0];
  // The code lies directly behind the text, so its offset within the component is the size of one
  // String.
  EXPECT_EQ(element._offset, Int(sizeof(String)));
  EXPECT_EQ(element._view, nullptr);
  EXPECT_EQ(element._flags, 0u);
  // The describer's refusal is the description's result.
  RecordingDescriber refusing;
  refusing.RefuseFrom(0);
  Result<void> refused = ObjectInterface::Describe(error.Get(), &refusing);
  ASSERT_FALSE(refused.IsOk());
  // Compares the error objects by pointer: the refusal must be passed on as it is, not wrapped or
  // replaced.
  EXPECT_EQ(refused.GetError().Get(), refusing.RefusalError().Get());
}

TEST(FamilyError, GetMessageUnderAllocationFailuresLosesTheSuffixOrTheMessageButNeverFails)
{
  YARBO_LOAD_TEST_MODULE(module);
  const Error error = NewError();
  ASSERT_FALSE(error.IsNull());
  const String text = MakeText("timeout");
  // Covers both styles of message: row 1 is code 1 with a written sentence, row 12 is code 203,
  // whose message is the name COMPILER_ERROR.
  for (const MessageRow& row : {kMessages[1], kMessages[12]})
  {
    SCOPED_TRACE(row._code);
    KaleidonErrorInterface::SetErrorCode(error.Get(), row._code, text);
    const std::string full = std::string(row._message) + ": timeout";
    std::string message;
    // The code and text are set before the sweep, so only the allocations of GetMessage fail. It
    // returns a text and no result, so a fault can show only as a missing part: for row 1 "", "The
    // object is invalid.", ": timeout" or the full message pass.
    SweepAllocations(
      [&] { message = MessageOf(error); },
      [&](bool faulted) {
        // A name that the formatter could not make leaves the suffix alone.
        if (!faulted)
          EXPECT_EQ(message, full);
        else
          EXPECT_TRUE(message.empty() || message == row._message || message == full || message == ": timeout")
            << message;
      });
  }
}

TEST(FamilyError, ClassCreationUnderAllocationFailuresReleasesTheHalfBuiltClass)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ErrorRecords records = RecordsOf(module);
  ASSERT_NE(records._class, nullptr);
  const auto create = reinterpret_cast<ClassCreator>(records._class->_creator);
  // An identifier of its own keeps the classes built here distinct from the registered one, which
  // stays in place during the sweep.
  const Id id = MakeId("net.yarbo.test.kaleidonerror");
  Result<ClassObject*> created = MakeError(HostError::IllegalArgument, YARBO_HERE);
  SweepAllocations([&] { created = create(YARBO_HERE, id); },
                   [&](bool faulted) {
                     if (!created.IsOk())
                     {
                       EXPECT_TRUE(faulted);
                       // A failure must be reported as out of memory; another error would mean
                       // that a failed allocation was taken for something else.
                       EXPECT_TRUE(created.GetError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
                       return;
                     }
                     ClassObject* cls = created.GetValue();
                     EXPECT_EQ(cls->_head._id, id);
                     EXPECT_NE(ClassInterface::FindMTable(&cls->_head, KaleidonErrorInterface::kId), nullptr);
                     // The sweep compares live blocks after this check, so the class must be
                     // released here or it would count as leaked.
                     ReleaseClass(cls);
                     created = MakeError(HostError::IllegalArgument, YARBO_HERE);
                   });
}

// The activation's part of the family error: the class definition's start and end, then the
// prototype's, with each allocation failing in turn.
TEST(FamilyError, ActivationUnderAllocationFailuresStartsBothDefinitionsOrNeither)
{
  YARBO_LOAD_TEST_MODULE(module);
  const ErrorRecords records = RecordsOf(module);
  ASSERT_TRUE(records._class && records._prototype);
  StartableDefinition& cls = *records._class;
  StartableDefinition& prototype = *records._prototype;
  // The module's activation has already started both definitions, so they are ended first, the
  // prototype before its class because it is an instance of it. Starting below runs in the
  // opposite order.
  ASSERT_TRUE(prototype._end(prototype).IsOk());
  ASSERT_TRUE(cls._end(cls).IsOk());
  ASSERT_EQ(RegisteredErrorClass(), nullptr);
  Result<void> started = Ok();
  SweepAllocations(
    [&] {
      started = cls._start(cls);
      if (started.IsOk())
      {
        started = prototype._start(prototype);
        // When the class started but the prototype did not, the class is ended again, so a failed
        // run leaves neither behind.
        if (!started.IsOk())
          (void)cls._end(cls);
      }
    },
    [&](bool faulted) {
      // Stricter than the test of class creation: every run that hit a fault must fail, and a run
      // without one must succeed.
      EXPECT_EQ(started.IsOk(), !faulted);
      if (started.IsOk())
      {
        EXPECT_NE(RegisteredErrorClass(), nullptr);
        EXPECT_EQ(MessageOf(Error(ObjectRef::Share(static_cast<ObjectHeader*>(prototype._value)))), "No error.");
        (void)prototype._end(prototype);
        (void)cls._end(cls);
      }
      // Holds on both paths: a failed start must leave nothing registered, and a successful one
      // has just been ended.
      EXPECT_EQ(RegisteredErrorClass(), nullptr);
      EXPECT_EQ(cls._value, nullptr);
      EXPECT_EQ(prototype._value, nullptr);
      // Drops an error still held by the result before the sweep counts live blocks, where it
      // would look like a leak.
      started = Ok();
    });
  // Puts both definitions back into the started state in which activation left them, so that the
  // module's unload finds them as usual.
  ASSERT_TRUE(cls._start(cls).IsOk());
  ASSERT_TRUE(prototype._start(prototype).IsOk());
}

} // namespace
} // namespace yarbo::testing
