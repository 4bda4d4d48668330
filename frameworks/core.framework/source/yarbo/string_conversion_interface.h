// `StringConversionInterface`: the host formatter and number-to-text conversion.
//
// The formatter replaces each "@" of the format by the next argument; "@{...}" gives the
// argument a format: for numbers a printf-like spec such as "02x", "d", "x", ".3f". "@@" is a
// literal at sign. Missing arguments leave their "@" in place.
//
//   String s = Format("noise Id @ is unknown", {FormatArg(id)});
#pragma once

#include <initializer_list>

#include "yarbo/base.h"
#include "yarbo/host_interface.h"
#include "yarbo/id.h"
#include "yarbo/result.h"
#include "yarbo/text.h"

namespace yarbo {

struct FormatArg
{
  enum class Kind : UInt32
  {
    Signed,
    Unsigned,
    Float,
    Chars, // zero-terminated 8-bit text
    CString,
    String,
    Id,
    Pointer,
    Error, // the error's message, or its class identifier when it has none
  };

  FormatArg(Int v) : _kind(Kind::Signed), _signed(v) {}
  FormatArg(Int32 v) : _kind(Kind::Signed), _signed(v) {}
  FormatArg(UInt v) : _kind(Kind::Unsigned), _unsigned(v) {}
  FormatArg(UInt32 v) : _kind(Kind::Unsigned), _unsigned(v) {}
  FormatArg(Float64 v) : _kind(Kind::Float), _float(v) {}
  FormatArg(const char* v) : _kind(Kind::Chars), _chars(v) {}
  FormatArg(const yarbo::CString& v) : _kind(Kind::CString), _cstring(&v) {}
  FormatArg(const yarbo::String& v) : _kind(Kind::String), _string(&v) {}
  FormatArg(const yarbo::Id& v) : _kind(Kind::Id), _id(&v) {}
  FormatArg(const void* v) : _kind(Kind::Pointer), _pointer(v) {}
  FormatArg(const yarbo::Error& v) : _kind(Kind::Error), _error(&v) {}

  Kind _kind;
  union
  {
    Int _signed;
    UInt _unsigned;
    Float64 _float;
    const char* _chars;
    const yarbo::CString* _cstring;
    const yarbo::String* _string;
    const yarbo::Id* _id;
    const void* _pointer;
    const yarbo::Error* _error;
  };
};

#define YARBO_STRING_CONVERSION_INTERFACE_METHODS(M)                                                                   \
  M(String, Format, (const char* format, Int formatLength, const FormatArg* args, Int count),                          \
    (format, formatLength, args, count))                                                                               \
  M(String, IntToString, (Int value), (value))                                                                         \
  M(String, UIntToString, (UInt value), (value))                                                                       \
  M(String, FloatToString, (Float64 value), (value))                                                                   \
  M(String, HexToString, (UInt value), (value))

YARBO_HOST_INTERFACE(StringConversionInterface, "net.yarbo.interface.stringconversion",
                     YARBO_STRING_CONVERSION_INTERFACE_METHODS)

template <std::size_t N> String Format(const char (&format)[N], std::initializer_list<FormatArg> args = {})
{
  return StringConversionInterface::Format(format, N - 1, args.begin(), static_cast<Int>(args.size()));
}

} // namespace yarbo
