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

// What `PrivateEnumToString` needs to know of an enumeration. Values are compared in the
// enumeration's size. A plain value prints its name, or its decimal number when it has none
// ("-3"). A flags value prints the name of an entry equal to it; otherwise the names of the
// set entries that add a bit, in table order, joined with "|", then the bits without a name as
// one hexadecimal number ("READ|WRITE|0x40"); 0 without a zero entry prints "0".
struct EnumDescription
{
  const char* _name;
  Int _size; // bytes of the enumeration's values
  Bool _isFlags;
  const Int* _values;
  const char* _names; // zero-terminated names in the order of `_values`
  Int _count;
};

// The slots of both interfaces:
// - `GetAndCacheConstString(chars, length)`: the host's cached constant of a literal and its
//   byte length: one permanent block per distinct text (references to it count nothing), valid
//   until the process ends; null only when the host is out of memory or the arguments are bad.
// - `MakeWritable(target)`: a target with one owner stays as it is, a null target becomes a new
//   empty text, a shared one is replaced by a copy; when no copy can be had the target is reset
//   to null (empty) and the result is false.
// - `Append(target, piece)`: makes `target` writable, then appends `piece` (which may be the
//   target itself), growing geometrically. Out-of-memory error when the copy fails (the target
//   is then empty) or the growth fails (the target keeps its text); the other owners of a
//   shared target always keep theirs.
// - `Create(chars, length, location)`: a new text of `length` bytes (UTF-8 for `String`);
//   illegal-argument error for a negative length, null-pointer error for null characters.
// - `CStringInterface::AppendConstString(target, chars, length)`: the same as
//   `Append(target, GetAndCacheConstString(chars, length))`, in one call and without making the
//   constant (its bytes are the literal's); the fast path of `AppendPiece`.
// - `StringInterface::GetCString(text, encoding)`: a new zero-terminated 8-bit text (a null text
//   gives the empty text); with `EightBit` a character above 255 becomes '?'.
// - `StringInterface::PrivateEnumToString`: see `EnumDescription`.
#define YARBO_CSTRING_INTERFACE_METHODS(M)                                                                             \
  M(CString, GetAndCacheConstString, (const char* chars, Int length), (chars, length))                                 \
  M(Bool, MakeWritable, (CString & target), (target))                                                                  \
  M(Result<void>, Append, (CString & target, const CString& piece), (target, piece))                                   \
  M(Result<CString>, Create, (const char* chars, Int length, const SourceLocation& location),                          \
    (chars, length, location))                                                                                         \
  M(Result<void>, AppendConstString, (CString & target, const char* chars, Int length), (target, chars, length))

YARBO_HOST_INTERFACE(CStringInterface, "net.yarbo.interface.cstring", YARBO_CSTRING_INTERFACE_METHODS)

#define YARBO_STRING_INTERFACE_METHODS(M)                                                                              \
  M(String, GetAndCacheConstString, (const char* chars, Int length), (chars, length))                                  \
  M(Bool, MakeWritable, (String & target), (target))                                                                   \
  M(Result<void>, Append, (String & target, const String& piece), (target, piece))                                     \
  M(Result<String>, Create, (const char* utf8, Int length, const SourceLocation& location), (utf8, length, location))  \
  M(Result<CString>, GetCString, (const String& text, StringEncoding encoding), (text, encoding))                      \
  M(String, PrivateEnumToString, (const EnumDescription& description, Int value), (description, value))

YARBO_HOST_INTERFACE(StringInterface, "net.yarbo.interface.string", YARBO_STRING_INTERFACE_METHODS)

// Appends the cached constant piece `literal` to `out`; `Append` makes `out` writable first. A
// piece that cannot be appended is left out; the caller goes on with the next one.
template <std::size_t N> void AppendPiece(CString& out, const char (&literal)[N])
{
  (void)CStringInterface::AppendConstString(out, literal, N - 1);
}

// The same for a piece that is not a literal (for example the caller's own text).
inline void AppendText(CString& out, const CString& piece)
{
  (void)CStringInterface::Append(out, piece);
}

template <std::size_t N> String ConstString(const char (&literal)[N])
{
  return StringInterface::GetAndCacheConstString(literal, N - 1);
}

} // namespace yarbo
