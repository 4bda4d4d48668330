// The host's string encodings as objects: a module names one by a value declaration (for the
// 8-bit encoding "net.yarbo.stringencoding.bit8"), which the host resolves to its static
// encoding object, and converts with the encoding that the object carries.
#pragma once

#include <atomic>

#include "yarbo/object.h"
#include "yarbo/records.h"
#include "yarbo/text_interface.h"

namespace yarbo {

inline constexpr Id kBit8StringEncodingId = MakeId("net.yarbo.stringencoding.bit8");
inline constexpr Id kUtf8StringEncodingId = MakeId("net.yarbo.stringencoding.utf8");

struct StringEncodingObject
{
  ObjectHeader _header;
  StringEncoding _encoding;
};

// The encoding object that `declaration` resolves to, resolving it on first use; null while
// the host has none of its identifier.
inline const StringEncodingObject* GetStringEncoding(DeclarationRecord& declaration)
{
  void* value = std::atomic_ref<void*>(declaration._value).load(std::memory_order_acquire);
  if (!value && CallInitializer(declaration))
    value = std::atomic_ref<void*>(declaration._value).load(std::memory_order_acquire);
  return static_cast<const StringEncodingObject*>(value);
}

} // namespace yarbo
