// The host's interned identifiers (see yarbo/interned_id.h): one object per text, alive while
// it is referenced. The table does not hold a reference; the last release frees the object
// through `SystemInterface::PrivateFreeInternedId`, which is `PrivateFreeInternedId` below.
#pragma once

#include <string_view>

#include "yarbo/interned_id.h"
#include "yarbo/result.h"

namespace yarbo::host {

// The object of `text` with one more reference for the caller: the known one, or a new one.
// Out of memory leaves the table as it was.
Result<const InternedId*> InternId(std::string_view text);

// Takes `id` out of the table and frees it, unless it was referenced again after its last release.
void PrivateFreeInternedId(InternedId* id);

// The objects the table knows.
Int GetInternedIdCount();

} // namespace yarbo::host
