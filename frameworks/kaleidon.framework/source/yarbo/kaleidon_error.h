// The family error: `KaleidonErrorInterface`, which every error of the class
// "net.yarbo.kaleidon.error.kaleidon" answers besides `ErrorInterface`:
//
//   KaleidonErrorInterface::SetErrorCode(error, KALEIDON_ERROR::COMPILER_ERROR, log);
//   UInt32 code = KaleidonErrorInterface::GetErrorCode(error);
#pragma once

#include "yarbo/class_interface.h"
#include "yarbo/kaleidon_method_lists.h"
#include "yarbo/text.h"
#include "yarbo/virtual_interface.h"

namespace yarbo {

// The family's error codes (not a flags enumeration).
enum class KALEIDON_ERROR : UInt32
{
  KALEIDON_OK = 0,
  INVALID_OBJECT = 1,
  UNKNOWN_FORMAT = 2,
  NO_CONTEXT = 3,
  INVALID_ARGUMENT = 4,
  INVALID_FRAMEBUFFER_TARGET = 5,
  KALEIDON_UNINITIALIZED = 6,
  KALEIDON_UNSUPPORTED_TYPE = 7,
  BUFFER_WAS_NOT_MAPPED = 100,
  PROGRAM_TYPE_INVALID = 200,
  SHADER_INDEX_INVALID = 201,
  EXTENSION_NOT_SUPPORTED = 202,
  COMPILER_ERROR = 203,
  LINKER_ERROR = 204,
  OUT_OF_RESOURCES = 205,
  BUFFER_TYPE_INVALID = 206,
  NO_ATTRIBUTES_DEFINED = 207,
  INVALID_ATTRIBUTES = 208,
  TEXTURE_FORMAT_UNSUPPORTED = 209,
  KALEIDON_INTERNAL_ERROR = 100000,
};

namespace kaleidon_methods {
inline constexpr MethodSignatureText kKaleidonErrorInterfaceMethods[] = {
  Overload("GetErrorCode", 0x4e28dc5dcf18c590),
  Method("SetErrorCode", "void (UInt32 code, const String& text)"),
};
} // namespace kaleidon_methods

struct KaleidonErrorInterface
{
  using Self = const ObjectHeader*;
  static constexpr Id kId = MakeId("net.yarbo.kaleidon.interface.kaleidonerror");
  static constexpr const char* kName = "KaleidonErrorInterface";

  static constexpr Int kGetErrorCodeSlot = 0;
  static constexpr Int kSetErrorCodeSlot = 1;
  static constexpr Int kSlotCount = 2;

  static constexpr const char* kMethodNames = MethodNameText<kaleidon_methods::kKaleidonErrorInterfaceMethods>.data();

  using GetErrorCodeFunction = UInt32 (*)(void* self);
  using SetErrorCodeFunction = void (*)(void* self, UInt32 code, const String& text);

  // The error's code, a `KALEIDON_ERROR` value.
  static UInt32 GetErrorCode(Self error)
  {
    const MethodEntry* entry = FindVirtualMethod(error, kId, kGetErrorCodeSlot, kName, "GetErrorCode");
    return entry ? reinterpret_cast<GetErrorCodeFunction>(entry->_function)(Adjusted(error, *entry)) : 0;
  }
  // Sets the code and the extra text (null for none); the error shares `text`.
  static void SetErrorCode(Self error, KALEIDON_ERROR code, const String& text)
  {
    if (const MethodEntry* entry = FindVirtualMethod(error, kId, kSetErrorCodeSlot, kName, "SetErrorCode"))
      reinterpret_cast<SetErrorCodeFunction>(entry->_function)(Adjusted(error, *entry), static_cast<UInt32>(code),
                                                               text);
  }

private:
  static void* Adjusted(Self error, const MethodEntry& entry)
  {
    return const_cast<char*>(reinterpret_cast<const char*>(error)) + entry._adjust;
  }
};

// Declaration records (kind 1), filled by the Kaleidon framework's `register` file.
extern InterfaceDeclaration g_KaleidonErrorInterfaceDeclaration;

// The value declaration (kind 4) of the error class "net.yarbo.kaleidon.error.kaleidon": the
// host resolves it to the prototype error object.
extern DeclarationRecord g_KaleidonErrorDeclaration;

// Records `file`'s use of this header.
inline void DeclareKaleidonErrorUses(HeaderUseRecord (&uses)[1], SourceFileRecord& file)
{
  DeclareHeaderUses(uses, {&g_KaleidonErrorInterfaceDeclaration}, file, "yarbo/kaleidon_error");
}

} // namespace yarbo
