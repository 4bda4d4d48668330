// The host's `DataSerializeInterface`: hands description calls to their describer, and serves
// the array views of the host's byte arrays.
#pragma once

#include "yarbo/data_serialize.h"

namespace yarbo::host {

Result<void> DescribeElement(void* describer, const char* name, DataType type, Int offset, ArrayViewProvider view,
                             UInt32 flags, const void* extra1, const void* extra2);
const ArrayInterface* GetArrayInterface(ArrayLayout layout);

extern const DataSerializeInterfaceTable kDataSerializeTable;

} // namespace yarbo::host
