// The host's owned identifiers: `SystemInterface::CopyId` and `ReleaseId` (see yarbo/owned_id.h).
#pragma once

#include "yarbo/result.h"

namespace yarbo::host {

Result<Id> CopyId(const Id& source, const SourceLocation& location);
void ReleaseId(Id& id);

} // namespace yarbo::host
