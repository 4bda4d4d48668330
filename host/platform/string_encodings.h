// The host's string encoding objects ("net.yarbo.stringencoding.bit8", "...utf8"; see
// yarbo/string_encoding.h): static objects that value declarations of their identifiers
// resolve to.
#pragma once

#include "yarbo/string_encoding.h"

namespace yarbo::host {

// The encoding object `id`, or null.
const StringEncodingObject* FindStringEncodingObject(const Id& id);

} // namespace yarbo::host
