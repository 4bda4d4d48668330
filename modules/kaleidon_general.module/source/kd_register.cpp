// The module's value types: their data-type records and their registrations in
// "net.yarbo.registry.datatypes".
#include "kd_datatype_bodies.h"
#include "kd_module.h"
#include "kd_specification_operations.h"
#include "yarbo/datatype_registration.h"
#include "yarbo/diagnostics.h"
#include "yarbo/kaleidon_commandbuffer.h"
#include "yarbo/kaleidon_commandlist.h"
#include "yarbo/kaleidon_object_base.h"
#include "yarbo/kaleidon_programfactory.h"
#include "yarbo/kaleidon_specification.h"
#include "yarbo/kaleidon_types.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/kd_programfactory.h"
#include "yarbo/record_statics.h"
#include "yarbo/system_interface.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

HeaderUseRecord s_objectBaseUses[2];
HeaderUseRecord s_programFactoryUses[2];
HeaderUseRecord s_commandBufferUses[2];
HeaderUseRecord s_commandListUses[1];
const Bool s_usesRecorded = (DeclareKaleidonObjectBaseUses(s_objectBaseUses, s_sourceFile),
                             DeclareKaleidonProgramFactoryUses(s_programFactoryUses, s_sourceFile),
                             DeclareKaleidonCommandBufferUses(s_commandBufferUses, s_sourceFile),
                             DeclareKaleidonCommandListUses(s_commandListUses, s_sourceFile), true);

constexpr UInt kTrivialHandle = VALUEKIND_TRIVIALLY_DESTRUCTIBLE | VALUEKIND_TRIVIALLY_COPYABLE;

// ---- Operations of the types that have none of their own yet ---------------------------------
// Every slot that is the type's own reports "Stop" and gives the neutral result (nothing done,
// false, 0, or the function-not-implemented error); the shared bodies are the real ones.
void StopArray(DataType, void*, Int, Int)
{
  YARBO_STOP();
}
void StopMove(DataType, void*, Int, void*, Int, Int)
{
  YARBO_STOP();
}
Result<void>* StopCopy(Result<void>* result, DataType, void*, Int, const void*, Int, Int)
{
  YARBO_STOP();
  *result = MakeError(HostError::FunctionNotImplemented, YARBO_HERE);
  return result;
}
void StopReference(DataType, const void*)
{
  YARBO_STOP();
}
UInt StopHash(DataType, const void*)
{
  YARBO_STOP();
  return 0;
}
UniqueHash* StopUniqueHash(UniqueHash* result, DataType, const void*)
{
  YARBO_STOP();
  *result = UniqueHash{0, 0};
  return result;
}
Result<void>* NotImplemented(Result<void>* result, DataType, void*)
{
  *result = MakeError(HostError::FunctionNotImplemented, YARBO_HERE);
  return result;
}
Result<void*>* StopNewHeapValue(Result<void*>* result, DataType)
{
  YARBO_STOP();
  *result = MakeError(HostError::FunctionNotImplemented, YARBO_HERE);
  return result;
}
Result<void>* StopNewHeapValueAt(Result<void>* result, DataType, void**)
{
  YARBO_STOP();
  *result = MakeError(HostError::FunctionNotImplemented, YARBO_HERE);
  return result;
}
void StopLocation(DataType, void**)
{
  YARBO_STOP();
}
Result<void>* StopCopyHeapValue(Result<void>* result, DataType, void**, void* const*)
{
  YARBO_STOP();
  *result = MakeError(HostError::FunctionNotImplemented, YARBO_HERE);
  return result;
}
void StopReplace(DataType, void**, void**)
{
  YARBO_STOP();
}

constexpr DataTypeOperations MakeStopOperations(void (*destruct)(DataType, void*, Int, Int))
{
  return {StopArray,          destruct,
          StopMove,           StopMove,
          StopCopy,           AddHeapValueReference,
          StopReference,      ToStringAsAddress,
          IsEqualUnsupported, CompareUnsupported,
          StopHash,           StopUniqueHash,
          NotImplemented,     StopNewHeapValue,
          StopNewHeapValueAt, StopLocation,
          StopCopyHeapValue,  StopCopyHeapValue,
          StopReplace,        TakeHeldPointer,
          GetHeldPointer,     IsEqualHeapValueUnsupported};
}
constexpr DataTypeOperations kStopOperations = MakeStopOperations(StopArray);
constexpr DataTypeOperations kStopHandleOperations = MakeStopOperations(EmptyFunction);

DataTypeRecord MakeRecord(const char* id, Int size, Int alignment, UInt valueKind, const DataTypeOperations& operations,
                          const char* typeName)
{
  DataTypeRecord record{};
  record._id = MakeId(id);
  record._size = size;
  record._alignment = alignment;
  record._valueKind = valueKind;
  record._operations = operations;
  record._typeName = typeName;
  record._module = &g_kaleidonGeneralModule;
  return record;
}

// One type: its record, filled at start, then its registration.
#define YARBO_DATA_TYPE(name, id, size, alignment, valueKind, operations, typeName)                                    \
  StaticBlock<DataTypeRecord> s_##name##Record = {};                                                                   \
  const Bool s_##name##Filled =                                                                                        \
    FillDataTypeRecord(s_##name##Record, MakeRecord(id, size, alignment, valueKind, operations, typeName));            \
  DataTypeRegistration s_##name##Registration;                                                                         \
  const Bool s_##name##Registered =                                                                                    \
    DefineDataTypeRegistration(s_##name##Registration, MakeId(id), s_sourceFile, GetDataTypeOf<s_##name##Record>);

// ---- The data types ----------------------------------------------------------------------
// For each of the eleven types in order: its record, then its registration; after them the
// lazily filled holder of the primary `DataType` type on the module record.
YARBO_DATA_TYPE(KaleidonSpecification, "net.yarbo.kaleidon.kaleidonspecification", sizeof(KaleidonSpecification),
                alignof(KaleidonSpecification), 0, kKaleidonSpecificationOperations, "yarbo::KaleidonSpecification")
YARBO_DATA_TYPE(KaleidonProgramFactorySpecification, "net.yarbo.kaleidon.kaleidonprogramfactoryspecification",
                sizeof(KaleidonProgramFactorySpecification), alignof(KaleidonProgramFactorySpecification), 0,
                kKaleidonProgramFactorySpecificationOperations, "yarbo::KaleidonProgramFactorySpecification")
YARBO_DATA_TYPE(ProgramFactoryUniformGlobal, "net.yarbo.kaleidon.programfactoryuniformglobal", 32, 8, 0,
                kStopOperations, "yarbo::ProgramFactoryUniformGlobal")
YARBO_DATA_TYPE(ProgramFactoryTextureGlobal, "net.yarbo.kaleidon.programfactorytextureglobal", 40, 8, 0,
                kStopOperations, "yarbo::ProgramFactoryTextureGlobal")
YARBO_DATA_TYPE(ProgramFactoryBufferGlobal, "net.yarbo.kaleidon.programfactorybufferglobal", 48, 8, 0, kStopOperations,
                "yarbo::ProgramFactoryBufferGlobal")
YARBO_DATA_TYPE(ProgramFactoryImageBufferGlobal, "net.yarbo.kaleidon.programfactoryimagebufferglobal", 40, 8, 0,
                kStopOperations, "yarbo::ProgramFactoryImageBufferGlobal")
YARBO_DATA_TYPE(ProgramFactoryParameterHandlesBinaryCacheParameterData,
                "net.yarbo.kaleidon.programfactoryparameterhandledata", 32, 8, 0, kStopOperations,
                "yarbo::ProgramFactoryParameterHandlesBinaryCacheParameterData")
YARBO_DATA_TYPE(ProgramFactoryParameterHandlesBinaryCache, "net.yarbo.kaleidon.programfactoryparameterhandles", 24, 8,
                0, kStopOperations, "yarbo::ProgramFactoryParameterHandlesBinaryCache")
YARBO_DATA_TYPE(ProgramFactoryAttributeInfo, "net.yarbo.kaleidon.programfactoryattributeinfo", 24, 8, 0,
                kStopOperations, "yarbo::ProgramFactoryAttributeInfo")
YARBO_DATA_TYPE(FramebufferTextureHandle, "net.yarbo.kaleidon.framebuffertexturehandle", 24, 8, kTrivialHandle,
                kStopHandleOperations, "yarbo::FramebufferTextureHandle")
YARBO_DATA_TYPE(KaleidonFinishedNotificationData, "net.yarbo.kaleidon.kaleidonfinishednotificationdata", 112, 8,
                kTrivialHandle, kStopHandleOperations, "yarbo::KaleidonFinishedNotificationData")

const Bool s_dataTypeTypeHolderRegistered = (RegisterDataTypeTypeHolder(g_kaleidonGeneralModule), true);

// ---- The uses of the nine data-type declarations of the frameworks, once per module ----------
const Bool s_declarationUsesRecorded =
  (DeclareProgramFactoryDeclarationUses(s_sourceFile), DeclareKaleidonTypesDeclarationUses(s_sourceFile), true);

} // namespace
} // namespace yarbo
