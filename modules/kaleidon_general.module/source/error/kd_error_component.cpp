/*
 * Implements the data and methods of an error that holds a numeric code and an optional text.
 * `FillMethodTable` enters the methods into the class's tables, and `MakeKaleidonErrorCallbacks`
 * bundles the functions that the component record needs. `GetMessage` joins both members: the code
 * selects a fixed sentence or, failing that, its enumeration name, and the text follows as a
 * suffix.
 */
#include "kd_error_component.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <string_view>

#include "yarbo/data_serialize.h"
#include "yarbo/error_interface.h"
#include "yarbo/object_interface.h"
#include "yarbo/primary_declarations.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// Casts without any check, so `self` must point to a constructed `KaleidonErrorImpl`.
KaleidonErrorImpl& Data(void* self)
{
  return *static_cast<KaleidonErrorImpl*>(self);
}

// A code with a fixed message.
struct CodeEntry
{
  UInt32 _code;
  std::string_view _message;
};

// Codes without a row here, such as 4 or 203, are reported by their enumeration name. The search
// is linear, so the order of the rows does not matter.
constexpr CodeEntry kFixedMessages[] = {
  {0, "No error."},
  {1, "The object is invalid."},
  {2, "The format is unknown."},
  {3, "The context could not be retrieved."},
  {100, "The buffer could not be unmapped since it was not mapped before."},
  {200, "The program type is invalid."},
  {201, "The shader index is invalid."},
  {202, "The extension is not supported."},
  {100000, "Internal kaleidon error."},
};

// The enumeration's description for the host: its 20 values in order and their names.
constexpr Int kEnumValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 100, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 100000};
// The names are separated by zero characters and pair with `kEnumValues` by position: the ninth
// name, BUFFER_WAS_NOT_MAPPED, belongs to the ninth value, 100. A new value has to be inserted at
// the same place in both, because the count is taken from the values alone.
constexpr char kEnumNames[] = "KALEIDON_OK\0INVALID_OBJECT\0UNKNOWN_FORMAT\0NO_CONTEXT\0INVALID_ARGUMENT\0"
                              "INVALID_FRAMEBUFFER_TARGET\0KALEIDON_UNINITIALIZED\0KALEIDON_UNSUPPORTED_TYPE\0"
                              "BUFFER_WAS_NOT_MAPPED\0PROGRAM_TYPE_INVALID\0SHADER_INDEX_INVALID\0"
                              "EXTENSION_NOT_SUPPORTED\0COMPILER_ERROR\0LINKER_ERROR\0OUT_OF_RESOURCES\0"
                              "BUFFER_TYPE_INVALID\0NO_ATTRIBUTES_DEFINED\0INVALID_ATTRIBUTES\0"
                              "TEXTURE_FORMAT_UNSUPPORTED\0KALEIDON_INTERNAL_ERROR";
constexpr EnumDescription kEnumDescription = {"KALEIDON_ERROR", 4,          false,
                                              kEnumValues,      kEnumNames, std::size(kEnumValues)};

const CodeEntry* FindFixedMessage(UInt32 code)
{
  for (const CodeEntry& entry : kFixedMessages)
    if (entry._code == code)
      return &entry;
  return nullptr;
}

// Giving the pointer the interface's function type makes the compiler reject a `GetMessage` whose
// signature does not fit the slot.
constexpr ErrorInterface::GetMessageFunction kGetMessage = KaleidonErrorImpl::GetMessage;

void DoNothing(void*) {}

} // namespace

String KaleidonErrorToString(UInt32 code)
{
  // The code is read as signed before it is converted to `Int`, so 0xFFFFFFFF is looked up as -1.
  return StringInterface::PrivateEnumToString(kEnumDescription, static_cast<Int>(static_cast<Int32>(code)));
}

void KaleidonErrorImpl::Construct(void* data)
{
  // Builds the object in memory the caller supplies, with a null text and code 0; a null pointer
  // is ignored.
  if (data)
    new (data) KaleidonErrorImpl{String(), 0};
}

void KaleidonErrorImpl::Destruct(void* data)
{
  // Ends the object's life and releases its text, but leaves the memory to the caller.
  Data(data).~KaleidonErrorImpl();
}

Result<void> KaleidonErrorImpl::CopyFrom(void* destination, const void* source)
{
  const auto& from = *static_cast<const KaleidonErrorImpl*>(source);
  KaleidonErrorImpl& to = Data(destination);
  to._errorCode = from._errorCode;
  // Takes the new reference before it drops the old one: a self-copy, or a copy between errors
  // that share one text, keeps the text alive.
  to._errorText = from._errorText;
  return Ok();
}

Bool KaleidonErrorImpl::FillMethodTable(ClassObject* cls, Int componentOffset, MethodEntry* copyTarget)
{
  // Each table is requested only if the one before it was obtained, so `family` is null when any
  // of them is missing, and no method has been set by then.
  MethodEntry* object = ClassInterface::GetOrCreateMTable(cls, ObjectInterface::kId);
  MethodEntry* error = object ? ClassInterface::GetOrCreateMTable(cls, ErrorInterface::kId) : nullptr;
  MethodEntry* family = error ? ClassInterface::GetOrCreateMTable(cls, KaleidonErrorInterface::kId) : nullptr;
  if (!family)
    return false;
  // Copied before the methods below are set, so the copy holds the entries as they were without
  // this component's own. The three tables lie back to back, and `copyTarget` needs room for the
  // sum of their slot counts.
  if (copyTarget)
  {
    MethodEntry* next = std::copy_n(object, ObjectInterface::kSlotCount, copyTarget);
    next = std::copy_n(error, ErrorInterface::kSlotCount, next);
    std::copy_n(family, KaleidonErrorInterface::kSlotCount, next);
  }
  SetMethod(error, ErrorInterface::kGetMessageSlot, kGetMessage, componentOffset);
  KaleidonErrorInterface::SetMethods<KaleidonErrorImpl>(family, componentOffset);
  return true;
}

Result<void> KaleidonErrorImpl::DescribeIO(void* stream)
{
  return DataSerializeInterface::DescribeElement(stream, "_errorCode", GetDeclaredDataType(g_UInt32DataTypeDeclaration),
                                                 offsetof(KaleidonErrorImpl, _errorCode), nullptr, 0, nullptr, nullptr);
}

String KaleidonErrorImpl::GetMessage(void* self)
{
  const KaleidonErrorImpl& data = Data(self);
  const CodeEntry* fixed = FindFixedMessage(data._errorCode);
  String message =
    fixed ? StringInterface::GetAndCacheConstString(fixed->_message.data(), static_cast<Int>(fixed->_message.size()))
          : Format("@", {KaleidonErrorToString(data._errorCode)});
  if (data._errorText.GetLength() == 0)
    return message;
  String suffix = StringInterface::GetAndCacheConstString(": ", 2);
  // A reset suffix adds nothing below, so the message never ends in a lone ": ".
  if (!StringInterface::Append(suffix, data._errorText).IsOk())
    suffix.Reset();
  if (!StringInterface::Append(message, suffix).IsOk())
    message.Reset();
  return message;
}

UInt32 KaleidonErrorImpl::GetErrorCode(void* self)
{
  return Data(self)._errorCode;
}

void KaleidonErrorImpl::SetErrorCode(void* self, UInt32 code, const String& text)
{
  KaleidonErrorImpl& data = Data(self);
  data._errorCode = code;
  // Equal data pointers mean the same text is already held, so the assignment is skipped. An empty
  // text replaces an earlier one, and the message then has no suffix.
  if (text.GetData() != data._errorText.GetData())
    data._errorText = text;
}

ComponentCallbacks MakeKaleidonErrorCallbacks()
{
  // The entries are matched by position. `Construct`, `Destruct` and `DoNothing` share one
  // signature, so the compiler would not notice if they were swapped.
  return ComponentCallbacks{KaleidonErrorImpl::Construct, KaleidonErrorImpl::Destruct,        SetResultOk, DoNothing,
                            KaleidonErrorImpl::CopyFrom,  KaleidonErrorImpl::FillMethodTable, SetResultOk, DoNothing,
                            KaleidonErrorImpl::DescribeIO};
}

} // namespace yarbo
