// The call builder: the GLSL statement that samples one noise identifier.
#pragma once

#include "yarbo/id.h"
#include "yarbo/result.h"
#include "yarbo/text.h"

namespace yarbo {

// Builds "target = Name(arguments); \n" for an accepted noise identifier, where Name is the
// identifier's GLSL name with the suffix "A" and then "R" for the variants that it has and
// `flags` asks for. `flags` is corrected first: the variant bits that the identifier lacks are
// cleared, other bits stay. Pieces that cannot be appended are left out without an error.
// An unknown identifier: illegal argument "noise Id <id> is unknown", `flags` untouched.
Result<CString> ProgramFactoryAddNoiseCall(const Id& noiseId, UInt32& flags, const CString& target,
                                           const CString& arguments);

} // namespace yarbo
