// An error class derived from the host's error-object class, in the way the family error is:
// the error-object components, then a component that overrides `ErrorInterface::GetMessage`.
#include <gtest/gtest.h>

#include <cstring>

#include "host/errors/error_object_class.h"
#include "host/errors/errors.h"
#include "host/text/text.h"
#include "tests/host_objects/test_classes.h"
#include "yarbo/error_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo::testing {
namespace {

struct CodeData
{
  Int32 _code;
};

constexpr Id kErrorInterface[] = {ErrorInterface::kId};

// Receives the address of its own component, not of the object, because the method entry stores
// the component's offset as the adjustment. That is why the cast to CodeData holds.
String CodeMessage(void* self)
{
  return Format("code @", {static_cast<CodeData*>(self)->_code});
}

// Installs the override while the class is being built. The tables already contain the
// error-object entries, since that component comes first in the class. Returning false reports
// that a table could not be obtained.
Bool FillCode(ClassObject* cls, Int offset, MethodEntry* copyTarget)
{
  const MethodEntry* object = ClassInterface::GetOrCreateMTable(cls, ObjectInterface::kId);
  MethodEntry* errors = ClassInterface::GetOrCreateMTable(cls, ErrorInterface::kId);
  if (!object || !errors)
    return false;
  // The replaced entries have to be saved before SetMethod runs, or the copy would already contain
  // the override. The object slots come first and the error slots follow; the test below indexes
  // the copy by this layout.
  if (copyTarget)
  {
    std::memcpy(copyTarget, object, sizeof(MethodEntry) * ObjectInterface::kSlotCount);
    std::memcpy(copyTarget + ObjectInterface::kSlotCount, errors, sizeof(MethodEntry) * ErrorInterface::kSlotCount);
  }
  // Only this slot changes. Passing the offset makes a call arrive at CodeMessage with the address
  // of the code component.
  SetMethod<ErrorInterface::GetMessageFunction>(errors, ErrorInterface::kGetMessageSlot, &CodeMessage, offset);
  return true;
}

// Cloning an object copies it component by component, and this carries the code over to the clone.
Result<void> CopyCode(void* destination, const void* source)
{
  *static_cast<CodeData*>(destination) = *static_cast<const CodeData*>(source);
  return Ok();
}

// Lists the error interface as the one this component implements, and adds the two callbacks that
// a plain test component does not need.
ComponentDefinition MakeCodeComponent()
{
  ComponentDefinition c = MakeComponent("test.error.code", sizeof(CodeData), alignof(CodeData), kErrorInterface, 1);
  c._callbacks._fillMethodTable = FillCode;
  c._callbacks._copy = CopyCode;
  return c;
}

// The error-object components must be added before the code component, because they accept only
// the first place. If any step fails the class is released and null is returned, so the caller has
// nothing to clean up.
ClassObject* BuildDerived(const ComponentDefinition& code)
{
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.error.derived"), 0);
  if (!cls)
    return nullptr;
  if (!ClassInterface::AddComponents(cls, host::GetErrorObjectClass()).IsOk() ||
      !ClassInterface::AddComponent(cls, code).IsOk() || !ClassInterface::Finalize(cls).IsOk())
  {
    ReleaseClass(cls);
    return nullptr;
  }
  return cls;
}

TEST(ErrorSubclassTest, OnlyTheOverriddenSlotDiffersFromTheErrorObjectClass)
{
  const ComponentDefinition code = MakeCodeComponent();
  ClassObject* cls = BuildDerived(code);
  ASSERT_NE(cls, nullptr);
  const MethodEntry* base = ClassInterface::FindMTable(&host::GetErrorObjectClass()->_head, ErrorInterface::kId);
  const MethodEntry* derived = ClassInterface::FindMTable(&cls->_head, ErrorInterface::kId);
  ASSERT_TRUE(base && derived);
  for (Int slot = 0; slot < ErrorInterface::kSlotCount; ++slot)
  {
    SCOPED_TRACE(slot);
    const Bool same = base[slot]._function == derived[slot]._function && base[slot]._adjust == derived[slot]._adjust;
    // Both directions are checked: the overridden slot must differ, and every other slot must
    // match in function and adjustment.
    EXPECT_EQ(same, slot != ErrorInterface::kGetMessageSlot);
  }
  EXPECT_EQ(derived[ErrorInterface::kGetMessageSlot]._adjust, ClassInterface::GetComponentOffset(cls, code));

  // The override saved the error-object entries it replaced.
  Int size = 0;
  // Index 1 is the code component, after the error-object component at 0. The size is counted in
  // method entries, not bytes.
  const MethodEntry* saved = host::GetComponentCopyTarget(cls, 1, &size);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(size, ObjectInterface::kSlotCount + ErrorInterface::kSlotCount);
  const MethodEntry& previous = saved[ObjectInterface::kSlotCount + ErrorInterface::kGetMessageSlot];
  EXPECT_EQ(previous._function, base[ErrorInterface::kGetMessageSlot]._function);

  Result<ObjectRef> object = ClassInterface::Create(cls, YARBO_HERE);
  ASSERT_TRUE(object.IsOk());
  Error error(object.GetValue());
  // The code lives in the second component, so it is reached through the offset the class
  // computed.
  error.GetComponent<CodeData>(ClassInterface::GetComponentOffset(cls, code))->_code = 205;
  // Sets the message kept in the error-object component. The override ignores it, which lets the
  // checks tell the two apart.
  ErrorInterface::SetMessage(error, ConstString("stored"));
  std::string storage;
  EXPECT_EQ(host::ErrorMessageView(error, storage), "code 205");
  // Calling through the saved entry reaches the replaced method, which still returns the stored
  // message. An override can use its copy this way to call what it replaced.
  EXPECT_EQ(host::ToUtf8(CallMethod<String()>(error.Get(), previous)), "stored");
  EXPECT_EQ(error.GetClassId().GetView(), "test.error.derived");
  EXPECT_EQ(host::ToUtf8(ErrorInterface::ToString(error)), "test.error.derived: code 205");
  // The formatter prints the message the class composes, not the stored one.
  EXPECT_EQ(host::ToUtf8(Format("failed: @", {FormatArg(error)})), "failed: code 205");

  // A copy carries both components' data.
  Result<ObjectRef> copy = ObjectInterface::Clone(error.Get(), YARBO_HERE);
  ASSERT_TRUE(copy.IsOk());
  EXPECT_EQ(host::ErrorMessageView(Error(copy.GetValue()), storage), "code 205");
  // The clone and the original are dropped before their class is released.
  copy.GetValue().Reset();
  error.Reset();
  ReleaseClass(cls);
}

TEST(ErrorSubclassTest, TheErrorObjectComponentRefusesAnyPlaceButTheFirst)
{
  const ComponentDefinition first = MakeComponent("test.error.first", 8, 8);
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId("test.error.misplaced"), 0);
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(ClassInterface::AddComponent(cls, first).IsOk());
  // Adding succeeds although another component is already in front. The position is judged only in
  // Finalize, so a caller who checks just the additions would miss the mistake.
  ASSERT_TRUE(ClassInterface::AddComponents(cls, host::GetErrorObjectClass()).IsOk());
  Result<void> r = ClassInterface::Finalize(cls);
  EXPECT_TRUE(r.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  ReleaseClass(cls);
}

} // namespace
} // namespace yarbo::testing
