// `CStringInterface` and `StringInterface`: building and changing host text.
#pragma once

#include "yarbo/base.h"
#include "yarbo/host_interface.h"
#include "yarbo/result.h"
#include "yarbo/text.h"

namespace yarbo {

enum class StringEncoding : UInt32
{
  Utf8,
  EightBit, // one byte per character; characters above 255 become '?'
};

// What `PrivateEnumToString` needs to know of an enumeration.
struct EnumDescription
{
  const char* _name;
  Int _size;     // bytes of the enumeration's values
  Bool _isFlags; // a flags enumeration prints its set names joined with "|"
  const Int* _values;
  const char* _names; // zero-terminated names in the order of `_values`
  Int _count;
};

#define YARBO_CSTRING_INTERFACE_METHODS(M)                                                                             \
  M(CString, GetAndCacheConstString, (const char* chars, Int length), (chars, length))                                 \
  M(Bool, MakeWritable, (CString & target), (target))                                                                  \
  M(Result<void>, Append, (CString & target, const CString& piece), (target, piece))                                   \
  M(Result<CString>, Create, (const char* chars, Int length, const SourceLocation& location), (chars, length, location))

YARBO_HOST_INTERFACE(CStringInterface, "net.yarbo.interface.cstring", YARBO_CSTRING_INTERFACE_METHODS)

#define YARBO_STRING_INTERFACE_METHODS(M)                                                                              \
  M(String, GetAndCacheConstString, (const char* chars, Int length), (chars, length))                                  \
  M(Bool, MakeWritable, (String & target), (target))                                                                   \
  M(Result<void>, Append, (String & target, const String& piece), (target, piece))                                     \
  M(Result<String>, Create, (const char* utf8, Int length, const SourceLocation& location), (utf8, length, location))  \
  M(Result<CString>, GetCString, (const String& text, StringEncoding encoding), (text, encoding))                      \
  M(String, PrivateEnumToString, (const EnumDescription& description, Int value), (description, value))

YARBO_HOST_INTERFACE(StringInterface, "net.yarbo.interface.string", YARBO_STRING_INTERFACE_METHODS)

// Appends the cached constant piece `literal` to `out` after making `out` writable. A piece
// that cannot be appended is left out; the caller goes on with the next one.
template <std::size_t N> void AppendPiece(CString& out, const char (&literal)[N])
{
  if (!CStringInterface::MakeWritable(out))
    return;
  (void)CStringInterface::Append(out, CStringInterface::GetAndCacheConstString(literal, N - 1));
}

// The same for a piece that is not a literal (for example the caller's own text).
inline void AppendText(CString& out, const CString& piece)
{
  if (!CStringInterface::MakeWritable(out))
    return;
  (void)CStringInterface::Append(out, piece);
}

template <std::size_t N> String ConstString(const char (&literal)[N])
{
  return StringInterface::GetAndCacheConstString(literal, N - 1);
}

} // namespace yarbo
