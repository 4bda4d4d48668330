// `PixelFormat`: a strong reference to a pixel-format object of the host image framework, the
// host object behind `PixelFormatInterface` ("net.yarbo.image.interface.pixelformat"). Null is no
// pixel format. The host's data type of such references is
// `DataTypeLibInterface::GetReferenceType(kPixelFormatInterfaceId)`.
#pragma once

#include "yarbo/id.h"
#include "yarbo/object.h"

namespace yarbo {

inline constexpr Id kPixelFormatInterfaceId = MakeId("net.yarbo.image.interface.pixelformat");

using PixelFormat = ObjectRef;

} // namespace yarbo
