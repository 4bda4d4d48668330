// The family error's component `KaleidonErrorImpl`: its data, its callbacks in the component
// record's order, and `GetMessage`, which replaces the host error object's.
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/kaleidon_error.h"
#include "yarbo/text.h"

namespace yarbo {

struct KaleidonErrorImpl
{
  String _errorText; // null stands for the empty text
  UInt32 _errorCode;

  static void Construct(void* data);
  static void Destruct(void* data);
  // The destination takes the source's code and shares its text.
  static Result<void> CopyFrom(void* destination, const void* source);
  static Bool FillMethodTable(ClassObject* cls, Int componentOffset, MethodEntry* copyTarget);
  // Describes `_errorCode` as "uint32"; the text is not described.
  static Result<void> DescribeIO(void* stream);

  // The fixed message of the code, or its `KALEIDON_ERROR` name, then ": " and the text when
  // there is one. Never fails: a suffix that cannot be built is left out, a message that
  // cannot take it is empty.
  static String GetMessage(void* self);
  static UInt32 GetErrorCode(void* self);
  static void SetErrorCode(void* self, UInt32 code, const String& text);
};

// The component's flags, as the family publishes them.
inline constexpr UInt32 kKaleidonErrorComponentFlags = 384;

ComponentCallbacks MakeKaleidonErrorCallbacks();

// The class "net.yarbo.kaleidon.error.kaleidon" under `id`: the components of the host's
// error-object class, then `KaleidonErrorImpl`. Out of memory when no class object can be had;
// any error of adding components or finalising releases the half-built class and is returned.
Result<ClassObject*> CreateKaleidonErrorClass(const SourceLocation& location, const Id& id);

// The text of `code` as the host gives it for the `KALEIDON_ERROR` enumeration: the value's name,
// or the host's text for a value that has none.
String KaleidonErrorToString(UInt32 code);

} // namespace yarbo
