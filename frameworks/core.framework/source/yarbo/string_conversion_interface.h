// `StringConversionInterface`: the host formatter and number-to-text conversion.
//
// The formatter replaces each "@" of the format by the next argument; "@{spec}" gives the
// argument a format: for numbers a printf conversion without the '%' such as "02x", "d", "x",
// ".3f" (a spec that does not suit the argument is ignored). "@@" is a literal at sign. An "@"
// without an argument stays as written; arguments without an "@" are ignored. Numbers without
// a spec print in decimal (floats as the shortest text that reads back as the same value);
// null pointers, null character pointers and null errors print "nullptr"; an error prints its
// message, or its class identifier when it has none.
//
//   String s = Format("noise Id @ is unknown", {FormatArg(id)});
//   String b = Format("@{02x}", {FormatArg(UInt32(0xab))});           // "ab"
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

// The conversions return null (empty) text only when the host is out of memory.
// `HexToString(v)`: "0x" and 16 lower-case digits. `HexToStringWithOptions(v, prefix, lowerCase,
// minimumDigits)`: "0x" when `prefix`, the digits in lower or upper case, zeros in front up to
// `minimumDigits` (0: no padding); an address's text is `HexToStringWithOptions(address, 1, 1, 0)`,
// e.g. "0x7ffd5e8c1a40", the form "@" gives a pointer.
#define YARBO_STRING_CONVERSION_INTERFACE_METHODS(M)                                                                   \
  M(String, Format, (const char* format, Int formatLength, const FormatArg* args, Int count),                          \
    (format, formatLength, args, count))                                                                               \
  M(String, IntToString, (Int value), (value))                                                                         \
  M(String, UIntToString, (UInt value), (value))                                                                       \
  M(String, FloatToString, (Float64 value), (value))                                                                   \
  M(String, HexToString, (UInt value), (value))                                                                        \
  M(String, HexToStringWithOptions, (UInt value, Bool prefix, Bool lowerCase, Int minimumDigits),                      \
    (value, prefix, lowerCase, minimumDigits))

YARBO_HOST_INTERFACE(StringConversionInterface, "net.yarbo.interface.stringconversion",
                     YARBO_STRING_CONVERSION_INTERFACE_METHODS)

template <std::size_t N> String Format(const char (&format)[N], std::initializer_list<FormatArg> args = {})
{
  return StringConversionInterface::Format(format, N - 1, args.begin(), static_cast<Int>(args.size()));
}

} // namespace yarbo
