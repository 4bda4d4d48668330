/*
 * Provides the two built-in string encodings as static objects, found by their class identifier.
 */
#include "host/platform/string_encodings.h"

#include "yarbo/refcount.h"

namespace yarbo::host {
namespace {

constexpr ClassHead kBit8Class = {kBit8StringEncodingId, 0};
constexpr ClassHead kUtf8Class = {kUtf8StringEncodingId, 0};

// The permanent count keeps reference counting from ever freeing these blocks. Their class heads
// have no flags, so `GetHostClass` gives null for them.
StaticBlock<StringEncodingObject> g_encodings[] = {
  {0, kPermanentCount, {{&kBit8Class, 0}, StringEncoding::EightBit}},
  {0, kPermanentCount, {{&kUtf8Class, 0}, StringEncoding::Utf8}},
};

} // namespace

const StringEncodingObject* FindStringEncodingObject(const Id& id)
{
  for (const StaticBlock<StringEncodingObject>& encoding : g_encodings)
    if (encoding._value._header._class->_id == id)
      return &encoding._value;
  return nullptr;
}

} // namespace yarbo::host
