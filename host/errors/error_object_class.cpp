/*
 * Gives host error objects their data and behaviour through one component record, which class
 * building reads through `GetErrorObjectComponent`. The construct, destruct and copy callbacks
 * manage the `ErrorData` inside an object, and the filler installs the static methods in the
 * class's table. Those methods receive a pointer to the data, not to the object, and step back by
 * a fixed offset when they need the class or an `Error`. That step is correct only at the first
 * component place, so the filler refuses other offsets.
 */
#include "host/errors/error_object_class.h"

#include <cstring>
#include <new>

#include "yarbo/error_interface.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo::host {
namespace {

ErrorData* Data(void* self)
{
  return static_cast<ErrorData*>(self);
}

// The error object of the data: the component is always the first.
ObjectHeader* ObjectOfData(void* self)
{
  return reinterpret_cast<ObjectHeader*>(static_cast<char*>(self) - kFirstComponentOffset);
}

Error ErrorOfData(void* self)
{
  // Refers to the same object, not a copy, so `MakeCurrent` installs this very error.
  return Error(ObjectRef::Share(ObjectOfData(self)));
}

Bool SameFile(const char* a, const char* b)
{
  // Equal pointers settle the common case and also two nulls; a null against a name is unequal,
  // and `strcmp` is never reached with a null.
  return a == b || (a && b && std::strcmp(a, b) == 0);
}

// The methods of `ErrorInterface`, by the names of their methods.
struct ErrorObjectMethods
{
  static SourceLocation GetLocation(void* self) { return Data(self)->_location; }

  static void SetLocation(void* self, const SourceLocation& location) { Data(self)->_location = location; }

  static const char* GetFile(void* self) { return Data(self)->_location._file; }

  static Int32 GetLine(void* self) { return Data(self)->_location._line; }

  static String GetStoredMessage(void* self) { return Data(self)->_message; }

  static String GetMessage(void* self) { return Data(self)->_message; }

  static void SetMessage(void* self, const String& message) { Data(self)->_message = message; }

  static Bool HasStoredMessage(void* self) { return Data(self)->_message.GetLength() > 0; }

  static void ClearMessage(void* self) { Data(self)->_message.Reset(); }

  static Id GetClassId(void* self) { return ObjectOfData(self)->_class->_id; }

  static Bool Is(void* self, const Id& classId) { return ObjectOfData(self)->_class->_id == classId; }

  static String ToString(void* self)
  {
    // Asked through the interface, not read from `_message`, so that a class overriding
    // `GetMessage` has its own text shown.
    const String message = ErrorInterface::GetMessage(ErrorOfData(self));
    const Id& id = ObjectOfData(self)->_class->_id;
    return message.GetLength() > 0 ? Format("@: @", {id, message}) : Format("@", {id});
  }

  static void MakeCurrent(void* self) { SystemInterface::SetCurrentError(ErrorOfData(self)); }

  static Bool IsSameError(void* self, const ObjectHeader* other)
  {
    // The class is compared before the cast below: only an object of the same error class is read
    // as holding `ErrorData` at this offset.
    if (!other || !(other->_class->_id == ObjectOfData(self)->_class->_id))
      return false;
    const ErrorData* a = Data(self);
    const auto* b = reinterpret_cast<const ErrorData*>(reinterpret_cast<const char*>(other) + kFirstComponentOffset);
    return a->_message.GetView() == b->_message.GetView() && SameFile(a->_location._file, b->_location._file) &&
           a->_location._line == b->_location._line;
  }

  static Result<void> AppendMessage(void* self, const String& text)
  {
    // Appending to a shared copy keeps the stored message when no memory can be had.
    String message = Data(self)->_message;
    if (!StringInterface::MakeWritable(message))
      return MakeError(HostError::OutOfMemory, YARBO_HERE);
    // A failure here leaves the stored message as it was, since only the local copy was touched.
    if (Result<void> r = StringInterface::Append(message, text); !r.IsOk())
      return r;
    Data(self)->_message = message;
    return Ok();
  }
};

void Construct(void* data)
{
  if (data)
    new (data) ErrorData{};
}

void Destruct(void* data)
{
  Data(data)->~ErrorData();
}

// Assigns rather than constructs, so the destination must already have been through `Construct`.
Result<void> Copy(void* destination, const void* source)
{
  *Data(destination) = *static_cast<const ErrorData*>(source);
  return Ok();
}

Bool FillMethodTable(ClassObject* cls, Int offset, MethodEntry* copyTarget)
{
  if (offset != kFirstComponentOffset)
    return false;
  const MethodEntry* objectPart = ClassInterface::GetOrCreateMTable(cls, ObjectInterface::kId);
  MethodEntry* part = ClassInterface::GetOrCreateMTable(cls, ErrorInterface::kId);
  if (!objectPart || !part)
    return false;
  // Copied before `SetMethods` runs, so the target gets the error entries as they stood without
  // this component's methods: first the object slots, then the error slots.
  if (copyTarget)
  {
    std::memcpy(copyTarget, objectPart, sizeof(MethodEntry) * ObjectInterface::kSlotCount);
    std::memcpy(copyTarget + ObjectInterface::kSlotCount, part, sizeof(MethodEntry) * ErrorInterface::kSlotCount);
  }
  ErrorInterface::SetMethods<ErrorObjectMethods>(part, offset);
  return true;
}

constexpr Id kInterfaces[] = {ErrorInterface::kId};

ComponentDefinition MakeComponent()
{
  // Value-initialized, so callbacks and fields not set below stay null or zero.
  ComponentDefinition c{};
  c._kind = RECORD_COMPONENT;
  c._id = kErrorObjectClassId;
  c._interfaces = kInterfaces;
  c._interfaceCount = 1;
  c._dataSize = sizeof(ErrorData);
  c._dataAlignment = alignof(ErrorData);
  c._callbacks._construct = Construct;
  c._callbacks._destruct = Destruct;
  c._callbacks._copy = Copy;
  c._callbacks._fillMethodTable = FillMethodTable;
  return c;
}

const ComponentDefinition g_component = MakeComponent();

} // namespace

const ComponentDefinition& GetErrorObjectComponent()
{
  return g_component;
}

} // namespace yarbo::host
