// The module's value types: their data-type records and their registrations in
// "net.yarbo.registry.datatypes".
#include "kd_datatype_bodies.h"
#include "kd_module.h"
#include "kd_specification_operations.h"
#include "kd_value_operations.h"
#include "yarbo/datatype_registration.h"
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

// Has to stay above the definitions that follow, because the use records and every registration
// made by YARBO_DATA_TYPE refer to s_sourceFile. Dynamic initialisers within one source file run
// in the order of their definitions.
YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

// These arrays have static storage, so records placed in them stay valid after the start-up call
// returns. The calls below state no element count, so an array's size and its Declare function
// have to be changed together.
HeaderUseRecord s_objectBaseUses[2];
HeaderUseRecord s_programFactoryUses[2];
HeaderUseRecord s_commandBufferUses[2];
HeaderUseRecord s_commandListUses[1];
// The value is never the point: the comma expression makes the four calls run in order, from left
// to right, while this file's statics are initialised, and the closing true merely gives the
// constant something to hold. The arrays above must therefore be defined before it.
const Bool s_usesRecorded = (DeclareKaleidonObjectBaseUses(s_objectBaseUses, s_sourceFile),
                             DeclareKaleidonProgramFactoryUses(s_programFactoryUses, s_sourceFile),
                             DeclareKaleidonCommandBufferUses(s_commandBufferUses, s_sourceFile),
                             DeclareKaleidonCommandListUses(s_commandListUses, s_sourceFile), true);

// Passed for the last two types of the list, FramebufferTextureHandle and
// KaleidonFinishedNotificationData; the other nine pass 0. The flags are a promise about the C++
// type, and nothing here checks it. If one of the two gains a member with its own destructor or
// copy constructor, its entry has to drop the matching flag.
constexpr UInt kTrivialHandle = VALUEKIND_TRIVIALLY_DESTRUCTIBLE | VALUEKIND_TRIVIALLY_COPYABLE;

// Gathers one type's description by value; the macro YARBO_DATA_TYPE hands the result to
// FillDataTypeRecord, which receives the type's static block as its target. Size and alignment are
// both Int and stand side by side, so swapped arguments would compile without complaint.
DataTypeRecord MakeRecord(const char* id, Int size, Int alignment, UInt valueKind, const DataTypeOperations& operations,
                          const char* typeName)
{
  // The empty braces initialise the whole record, so a field that is not assigned below has a
  // defined value instead of leftover stack contents.
  DataTypeRecord record{};
  // The macro passes the same literal here and to DefineDataTypeRegistration, which keeps the ids
  // of record and registration equal. The id cannot be derived from the type name:
  // ProgramFactoryParameterHandlesBinaryCache, for one, is registered under an id ending in
  // "programfactoryparameterhandles".
  record._id = MakeId(id);
  // The macro's users pass sizeof and alignof of the type itself, so both numbers follow a changed
  // layout at the next build.
  record._size = size;
  record._alignment = alignment;
  record._valueKind = valueKind;
  // This runs during start-up, so the table must already be filled whichever source file is
  // initialised first. The two specification tables meet this by being constinit in
  // kd_specification_operations.cpp; a table that needed start-up code of its own could still be
  // empty here.
  record._operations = operations;
  // Spelled by hand at each use of the macro, including the namespace, so renaming a C++ type does
  // not change it.
  record._typeName = typeName;
  // Only the address is taken, so this step does not depend on the module object having been
  // initialised yet.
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
YARBO_DATA_TYPE(ProgramFactoryUniformGlobal, "net.yarbo.kaleidon.programfactoryuniformglobal",
                sizeof(ProgramFactoryUniformGlobal), alignof(ProgramFactoryUniformGlobal), 0,
                kProgramFactoryUniformGlobalOperations, "yarbo::ProgramFactoryUniformGlobal")
YARBO_DATA_TYPE(ProgramFactoryTextureGlobal, "net.yarbo.kaleidon.programfactorytextureglobal",
                sizeof(ProgramFactoryTextureGlobal), alignof(ProgramFactoryTextureGlobal), 0,
                kProgramFactoryTextureGlobalOperations, "yarbo::ProgramFactoryTextureGlobal")
YARBO_DATA_TYPE(ProgramFactoryBufferGlobal, "net.yarbo.kaleidon.programfactorybufferglobal",
                sizeof(ProgramFactoryBufferGlobal), alignof(ProgramFactoryBufferGlobal), 0,
                kProgramFactoryBufferGlobalOperations, "yarbo::ProgramFactoryBufferGlobal")
YARBO_DATA_TYPE(ProgramFactoryImageBufferGlobal, "net.yarbo.kaleidon.programfactoryimagebufferglobal",
                sizeof(ProgramFactoryImageBufferGlobal), alignof(ProgramFactoryImageBufferGlobal), 0,
                kProgramFactoryImageBufferGlobalOperations, "yarbo::ProgramFactoryImageBufferGlobal")
YARBO_DATA_TYPE(ProgramFactoryParameterHandlesBinaryCacheParameterData,
                "net.yarbo.kaleidon.programfactoryparameterhandledata",
                sizeof(ProgramFactoryParameterHandlesBinaryCacheParameterData),
                alignof(ProgramFactoryParameterHandlesBinaryCacheParameterData), 0,
                kProgramFactoryParameterHandlesBinaryCacheParameterDataOperations,
                "yarbo::ProgramFactoryParameterHandlesBinaryCacheParameterData")
YARBO_DATA_TYPE(ProgramFactoryParameterHandlesBinaryCache, "net.yarbo.kaleidon.programfactoryparameterhandles",
                sizeof(ProgramFactoryParameterHandlesBinaryCache), alignof(ProgramFactoryParameterHandlesBinaryCache),
                0, kProgramFactoryParameterHandlesBinaryCacheOperations,
                "yarbo::ProgramFactoryParameterHandlesBinaryCache")
YARBO_DATA_TYPE(ProgramFactoryAttributeInfo, "net.yarbo.kaleidon.programfactoryattributeinfo",
                sizeof(ProgramFactoryAttributeInfo), alignof(ProgramFactoryAttributeInfo), 0,
                kProgramFactoryAttributeInfoOperations, "yarbo::ProgramFactoryAttributeInfo")
YARBO_DATA_TYPE(FramebufferTextureHandle, "net.yarbo.kaleidon.framebuffertexturehandle",
                sizeof(FramebufferTextureHandle), alignof(FramebufferTextureHandle), kTrivialHandle,
                kFramebufferTextureHandleOperations, "yarbo::FramebufferTextureHandle")
YARBO_DATA_TYPE(KaleidonFinishedNotificationData, "net.yarbo.kaleidon.kaleidonfinishednotificationdata",
                sizeof(KaleidonFinishedNotificationData), alignof(KaleidonFinishedNotificationData), kTrivialHandle,
                kKaleidonFinishedNotificationDataOperations, "yarbo::KaleidonFinishedNotificationData")

const Bool s_dataTypeTypeHolderRegistered = (RegisterDataTypeTypeHolder(g_kaleidonGeneralModule), true);

// ---- The uses of the nine data-type declarations of the frameworks, once per module ----------
const Bool s_declarationUsesRecorded =
  (DeclareProgramFactoryDeclarationUses(s_sourceFile), DeclareKaleidonTypesDeclarationUses(s_sourceFile), true);

} // namespace
} // namespace yarbo
