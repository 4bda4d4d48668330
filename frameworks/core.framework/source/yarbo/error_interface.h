// `ErrorInterface` (base `ObjectInterface`): what every error object answers. The host's error
// object class implements it over `ErrorData`, its first component, at `kFirstComponentOffset`;
// error classes derived from it may override methods, as the family error does with
// `GetMessage`.
//
//   String text = ErrorInterface::GetMessage(result.GetError());
#pragma once

#include "yarbo/object_interface.h"
#include "yarbo/result.h"

namespace yarbo {

// `GetMessage` is the message the error reports (the stored message unless a class overrides it);
// `GetStoredMessage` is the text stored in `ErrorData`. `ToString` gives "<class id>: <message>",
// or the class id alone when the message is empty. `MakeCurrent` makes the error the calling
// thread's current error. `IsSameError` compares class, stored message and location.
// `AppendMessage` appends to the stored message (out of memory leaves it as it was).
#define YARBO_ERROR_INTERFACE_METHODS(M)                                                                               \
  M(SourceLocation, GetLocation, (), ())                                                                               \
  M(void, SetLocation, (const SourceLocation& location), (location))                                                   \
  M(const char*, GetFile, (), ())                                                                                      \
  M(Int32, GetLine, (), ())                                                                                            \
  M(String, GetMessage, (), ())                                                                                        \
  M(void, SetMessage, (const String& message), (message))                                                              \
  M(String, GetStoredMessage, (), ())                                                                                  \
  M(Bool, HasStoredMessage, (), ())                                                                                    \
  M(void, ClearMessage, (), ())                                                                                        \
  M(Id, GetClassId, (), ())                                                                                            \
  M(Bool, Is, (const Id& classId), (classId))                                                                          \
  M(String, ToString, (), ())                                                                                          \
  M(void, MakeCurrent, (), ())                                                                                         \
  M(Bool, IsSameError, (const ObjectHeader* other), (other))                                                           \
  M(Result<void>, AppendMessage, (const String& text), (text))

YARBO_VIRTUAL_INTERFACE(ErrorInterface, "net.yarbo.interface.error", const Error&, YARBO_ERROR_INTERFACE_METHODS)

static_assert(ErrorInterface::kSlotCount == 15 && ErrorInterface::kGetMessageSlot == 4);

} // namespace yarbo
