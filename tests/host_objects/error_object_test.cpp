/*
 * Covers the life of host error objects: creation, the current error of each thread, the error
 * methods, and behaviour when memory runs out. MakeError returns an error and also makes it
 * current, so a test that creates one clears the current error at the end or leaves a reference
 * behind. When allocation fails, a permanent prototype of the same class takes the place of a new
 * object. Allocator faults are switched on only around the call under test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "host/errors/error_object_class.h"
#include "host/errors/errors.h"
#include "host/memory/allocator.h"
#include "host/objects/classes.h"
#include "host/registry/registries.h"
#include "host/text/console.h"
#include "host/text/text.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/error_interface.h"
#include "yarbo/unresolved.h"

namespace yarbo {
namespace {

String Text(const char* text)
{
  Result<String> r = StringInterface::Create(text, static_cast<Int>(std::strlen(text)), YARBO_HERE);
  EXPECT_TRUE(r.IsOk());
  return r.GetValue();
}

std::string Utf8(const String& text)
{
  return host::ToUtf8(text);
}

constexpr HostError kKinds[] = {HostError::OutOfMemory,     HostError::NullPtr,
                                HostError::IllegalArgument, HostError::FunctionNotImplemented,
                                HostError::Unresolved,      HostError::UnregisteredDataType};

TEST(ErrorObjectTest, EveryHostErrorIsAnObjectOfItsClassWithLocationAndMessageAndIsCurrent)
{
  for (HostError kind : kKinds)
  {
    const Id& id = GetHostErrorClassId(kind);
    SCOPED_TRACE(std::string(id.GetView()));
    const SourceLocation location = {"some/file.cpp", 77, 0};
    Error error = MakeError(kind, location, Text("what happened"));
    ASSERT_FALSE(error.IsNull());
    EXPECT_EQ(error.GetClassId(), id);
    // The class pointer in an object refers to the head of its class, so it is compared with the
    // address of _head.
    EXPECT_EQ(error.Get()->_class, &host::GetHostErrorClass(kind)->_head);
    // With memory available every error is an object of its own, since the shared prototype could
    // not carry this location and message.
    EXPECT_NE(error.Get(), host::GetHostErrorPrototype(kind));
    EXPECT_EQ(error.GetData()->_location._line, 77);
    EXPECT_EQ(std::string(ErrorInterface::GetFile(error)), "some/file.cpp");
    EXPECT_EQ(ErrorInterface::GetLine(error), 77);
    EXPECT_EQ(Utf8(ErrorInterface::GetMessage(error)), "what happened");
    EXPECT_TRUE(ErrorInterface::Is(error, id));
    EXPECT_EQ(ErrorInterface::GetClassId(error), id);
    EXPECT_EQ(SystemInterface::GetCurrentError().Get(), error.Get());
    // The text is the class identifier, a colon and a space, then the message. For an illegal
    // argument it reads net.yarbo.error.illegalargument: what happened.
    EXPECT_EQ(Utf8(ErrorInterface::ToString(error)), std::string(id.GetView()) + ": what happened");
    EXPECT_EQ(host::GetHostErrorPrototype(kind)->_class, error.Get()->_class);
  }
  // The current error outlives the loop and would otherwise keep the last error alive into the
  // next test.
  SystemInterface::SetCurrentError(Error());
}

TEST(ErrorObjectTest, EveryErrorClassIsBuiltFromTheErrorObjectClassAndRegistered)
{
  const ClassObject* base = host::GetErrorObjectClass();
  ASSERT_NE(base, nullptr);
  const Registry* classes = RegistryInterface::FindRegistry(host::kClassRegistryId);
  ASSERT_NE(classes, nullptr);
  DataType type = nullptr;
  const void* value = RegistryInterface::FindEntry(classes, host::kErrorObjectClassId, &type);
  ASSERT_NE(value, nullptr);
  // The registry entry is the address of a stored class pointer, so it is dereferenced once before
  // comparing.
  EXPECT_EQ(*static_cast<const ClassObject* const*>(value), base);
  EXPECT_EQ(type, DataTypeLibInterface::GetClassReferenceType());
  const MethodEntry* baseErrors = ClassInterface::FindMTable(&base->_head, ErrorInterface::kId);
  for (HostError kind : kKinds)
  {
    const ClassObject* cls = host::GetHostErrorClass(kind);
    SCOPED_TRACE(std::string(cls->_head._id.GetView()));
    ASSERT_EQ(cls->_components.GetCount(), 1);
    EXPECT_EQ(cls->_components[0]._definition, &host::GetErrorObjectComponent());
    EXPECT_EQ(ClassInterface::GetComponentOffset(cls, host::GetErrorObjectComponent()), kFirstComponentOffset);
    const MethodEntry* errors = ClassInterface::FindMTable(&cls->_head, ErrorInterface::kId);
    ASSERT_NE(errors, nullptr);
    // Entries hold a function and an adjustment. Comparing the bytes therefore also proves that
    // the component sits at the same offset in both classes, as the offset check above requires.
    EXPECT_EQ(std::memcmp(errors, baseErrors, sizeof(MethodEntry) * ErrorInterface::kSlotCount), 0);
    const void* entry = RegistryInterface::FindEntry(classes, cls->_head._id, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*static_cast<const ClassObject* const*>(entry), cls);
  }
}

TEST(ErrorObjectTest, WithoutMemoryTheErrorIsTheStaticPrototypeAndStillCurrent)
{
  // Allocation fails from here until the faults are cleared. They are cleared right after the call
  // so that the checks run with a working allocator.
  host::SetAllocatorFaults({0, 1, nullptr, 0});
  const Int live = host::GetLiveBlockCount();
  Error error = MakeError(HostError::NullPtr, YARBO_HERE, String());
  host::ClearAllocatorFaults();
  // The fallback needs no block at all: the number of live blocks is the same as before.
  EXPECT_EQ(host::GetLiveBlockCount(), live);
  EXPECT_EQ(error.Get(), host::GetHostErrorPrototype(HostError::NullPtr));
  EXPECT_TRUE(error.Is(GetHostErrorClassId(HostError::NullPtr)));
  EXPECT_EQ(SystemInterface::GetCurrentError().Get(), error.Get());
  // The prototype has no stored message, so a caller gets an empty text rather than a failure.
  EXPECT_EQ(ErrorInterface::GetMessage(error).GetLength(), 0);
  // The prototype is permanent: references leave it as it is.
  error.Reset();
  SystemInterface::SetCurrentError(Error());
  EXPECT_TRUE(IsPermanent(host::GetHostErrorPrototype(HostError::NullPtr)));
}

TEST(ErrorObjectTest, EachThreadHasItsOwnCurrentError)
{
  Error mine = MakeError(HostError::IllegalArgument, YARBO_HERE, String());
  Id seenBefore, seenAfter;
  std::thread other([&] {
    seenBefore = SystemInterface::GetCurrentError().GetClassId();
    (void)MakeError(HostError::NullPtr, YARBO_HERE, String());
    seenAfter = SystemInterface::GetCurrentError().GetClassId();
  });
  // Both identifiers are written by the other thread, so they may be read only after the join.
  other.join();
  EXPECT_TRUE(seenBefore.IsEmpty());
  EXPECT_EQ(seenAfter, GetHostErrorClassId(HostError::NullPtr));
  EXPECT_EQ(SystemInterface::GetCurrentError().Get(), mine.Get());
  SystemInterface::SetCurrentError(Error());
}

TEST(ErrorObjectTest, TheErrorMethodsReadAndChangeTheErrorData)
{
  Error error = MakeError(HostError::IllegalArgument, {"a.cpp", 1, 0}, String());
  EXPECT_FALSE(ErrorInterface::HasStoredMessage(error));
  // Without a message the text is the identifier alone, with no colon after it.
  EXPECT_EQ(Utf8(ErrorInterface::ToString(error)), "net.yarbo.error.illegalargument");
  ErrorInterface::SetLocation(error, {"b.cpp", 2, 0});
  EXPECT_EQ(ErrorInterface::GetLocation(error)._line, 2);
  ErrorInterface::SetMessage(error, Text("first"));
  ASSERT_TRUE(ErrorInterface::AppendMessage(error, Text(", second")).IsOk());
  EXPECT_EQ(Utf8(ErrorInterface::GetStoredMessage(error)), "first, second");

  Result<ObjectRef> copy = ObjectInterface::Clone(error.Get(), YARBO_HERE);
  ASSERT_TRUE(copy.IsOk());
  Error twin(copy.GetValue());
  EXPECT_NE(twin.Get(), error.Get());
  // Sameness is judged by content, not by address: a clone is the same error until its location is
  // changed below.
  EXPECT_TRUE(ErrorInterface::IsSameError(error, twin.Get()));
  EXPECT_EQ(twin.GetData()->_message.GetData(), error.GetData()->_message.GetData()) << "the text is shared";
  ErrorInterface::SetLocation(twin, {"b.cpp", 3, 0});
  EXPECT_FALSE(ErrorInterface::IsSameError(error, twin.Get()));

  // Without memory the stored message stays as it was.
  const String bang = Text("!");
  // The text to append was created beforehand, so the failure can only come from the append
  // itself.
  host::SetAllocatorFaults({0, 1, nullptr, 0});
  Result<void> failed = ErrorInterface::AppendMessage(error, bang);
  host::ClearAllocatorFaults();
  EXPECT_FALSE(failed.IsOk());
  EXPECT_EQ(Utf8(ErrorInterface::GetStoredMessage(error)), "first, second");

  ErrorInterface::MakeCurrent(twin);
  EXPECT_EQ(SystemInterface::GetCurrentError().Get(), twin.Get());
  // Clearing drops this error's hold on its text. The clone had shared the same characters and
  // still reads them in full afterwards.
  ErrorInterface::ClearMessage(error);
  EXPECT_EQ(ErrorInterface::GetMessage(error).GetLength(), 0);
  EXPECT_EQ(Utf8(ErrorInterface::GetMessage(twin)), "first, second");
  SystemInterface::SetCurrentError(Error());
}

// A binary's static error (no host class) answers with neutral results and no report.
TEST(ErrorObjectTest, AStaticErrorOfABinaryAnswersNeutrallyWithoutAReport)
{
  Error unresolved = GetUnresolvedError();
  // The capture encloses only the two calls under test, so an empty output means that neither of
  // them reported anything.
  host::StartConsoleCapture();
  const String message = ErrorInterface::GetMessage(unresolved);
  // The host's method answers false even for the matching identifier, while the error's own Is
  // further down compares the identifier and answers true. Code that may meet such errors gets
  // different answers from the two.
  const Bool is = ErrorInterface::Is(unresolved, GetHostErrorClassId(HostError::Unresolved));
  const std::string out = host::StopConsoleCapture();
  EXPECT_EQ(message.GetLength(), 0);
  EXPECT_FALSE(is);
  EXPECT_EQ(out, "");
  EXPECT_TRUE(unresolved.Is(GetHostErrorClassId(HostError::Unresolved)));
  EXPECT_EQ(ErrorInterface::GetMessage(Error()).GetLength(), 0);
}

// Sweeping error creation: a fault gives the prototype, never a leak.
TEST(ErrorObjectTest, CreatingAnErrorUnderEveryAllocationFailureLeaksNothing)
{
  // Keeps only the address for comparison. The error is gone when the check runs, so the pointer
  // must not be dereferenced.
  const ObjectHeader* made = nullptr;
  // The first function is the work that is repeated under faults; the second checks its outcome
  // and is told whether a fault occurred in that run.
  testing::SweepAllocations(
    [&] {
      Error error = MakeError(HostError::FunctionNotImplemented, YARBO_HERE, String());
      made = error.Get();
    },
    [&](bool faulted) {
      if (faulted)
        EXPECT_EQ(made, host::GetHostErrorPrototype(HostError::FunctionNotImplemented));
      else
        EXPECT_NE(made, host::GetHostErrorPrototype(HostError::FunctionNotImplemented));
    });
}

} // namespace
} // namespace yarbo
