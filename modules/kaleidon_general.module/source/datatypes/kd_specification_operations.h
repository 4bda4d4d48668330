// The 22 operations of the records of `KaleidonSpecification` and
// `KaleidonProgramFactorySpecification`.
#pragma once

#include "yarbo/datatype.h"

namespace yarbo {

extern const DataTypeOperations kKaleidonSpecificationOperations;
extern const DataTypeOperations kKaleidonProgramFactorySpecificationOperations;

} // namespace yarbo
