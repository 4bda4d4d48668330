// UTF-8 for the host's text: `String` holds code points, everything outside it is UTF-8.
#pragma once

#include <string>

#include "yarbo/base.h"

namespace yarbo::host {

// Decodes `length` bytes into code points and returns how many there are; `out` may be null to
// count only. A byte that does not start a well-formed sequence becomes U+FFFD.
Int DecodeUtf8(const char* bytes, Int length, char32_t* out);

// Bytes that `EncodeUtf8` writes for `c` (values above U+10FFFF are written as U+FFFD).
Int Utf8Size(char32_t c);
void EncodeUtf8(char32_t c, std::string& out);
// Writes the bytes of `c` at `out` and returns the position after them.
char* EncodeUtf8(char32_t c, char* out);

} // namespace yarbo::host
