// The 22 operations of the records of the program-factory value types, the parameter-handles
// cache and its entry, and the two handle types.
#pragma once

#include "yarbo/datatype.h"

namespace yarbo {

extern const DataTypeOperations kProgramFactoryUniformGlobalOperations;
extern const DataTypeOperations kProgramFactoryTextureGlobalOperations;
extern const DataTypeOperations kProgramFactoryBufferGlobalOperations;
extern const DataTypeOperations kProgramFactoryImageBufferGlobalOperations;
extern const DataTypeOperations kProgramFactoryAttributeInfoOperations;
extern const DataTypeOperations kProgramFactoryParameterHandlesBinaryCacheParameterDataOperations;
extern const DataTypeOperations kProgramFactoryParameterHandlesBinaryCacheOperations;
extern const DataTypeOperations kFramebufferTextureHandleOperations;
extern const DataTypeOperations kKaleidonFinishedNotificationDataOperations;

} // namespace yarbo
