// The family error: `KaleidonErrorInterface`, which every error of the class
// "net.yarbo.kaleidon.error.kaleidon" answers besides `ErrorInterface`:
//
//   KaleidonErrorInterface::SetErrorCode(error, static_cast<UInt32>(KALEIDON_ERROR::COMPILER_ERROR), log);
//   UInt32 code = KaleidonErrorInterface::GetErrorCode(error);
#pragma once

#include "yarbo/class_interface.h"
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

// `GetErrorCode` gives the error's code, a `KALEIDON_ERROR` value; `SetErrorCode` sets the code
// and the extra text (null for none), which the error shares.
#define YARBO_KALEIDON_ERROR_METHODS(M)                                                                                \
  M(UInt32, GetErrorCode, (), (), 0x4e28dc5dcf18c590)                                                                  \
  M(void, SetErrorCode, (UInt32 code, const String& text), (code, text))

YARBO_VIRTUAL_INTERFACE(KaleidonErrorInterface, "net.yarbo.kaleidon.interface.kaleidonerror", const ObjectHeader*,
                        YARBO_KALEIDON_ERROR_METHODS)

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
