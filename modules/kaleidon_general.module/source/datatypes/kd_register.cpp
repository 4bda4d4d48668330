// The module's value types: their data-type records and their registrations in
// "net.yarbo.registry.datatypes".
#include "classes/kd_module.h"
#include "kd_datatype_bodies.h"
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

// Stands ahead of the statics that pass `s_sourceFile`, because dynamic initialization within one
// translation unit runs in order of definition.
YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

// This array and the three after it have static storage, so they last as long as the module's
// other statics. They are defined before `s_usesRecorded`, whose initializer hands them out.
HeaderUseRecord s_objectBaseUses[2];
HeaderUseRecord s_programFactoryUses[2];
HeaderUseRecord s_commandBufferUses[2];
HeaderUseRecord s_commandListUses[1];
// The Bool exists so that its initializer runs the four calls during static initialization. The
// comma operator evaluates them left to right, and the final `true` supplies the value whatever
// the calls return.
const Bool s_usesRecorded = (DeclareKaleidonObjectBaseUses(s_objectBaseUses, s_sourceFile),
                             DeclareKaleidonProgramFactoryUses(s_programFactoryUses, s_sourceFile),
                             DeclareKaleidonCommandBufferUses(s_commandBufferUses, s_sourceFile),
                             DeclareKaleidonCommandListUses(s_commandListUses, s_sourceFile), true);

// Both flags together, given to the two types whose operations copy plain words and destroy
// nothing. The other nine types pass 0. A type that gains a reference or an owned block must not
// keep these flags.
constexpr UInt kTrivialHandle = VALUEKIND_TRIVIALLY_DESTRUCTIBLE | VALUEKIND_TRIVIALLY_COPYABLE;

// Gathers one type's description into a record returned by value; `YARBO_DATA_TYPE` passes it on
// to `FillDataTypeRecord`. For `FramebufferTextureHandle` the macro supplies `sizeof` and
// `alignof` of that type, `kTrivialHandle`, `kFramebufferTextureHandleOperations` and the name
// "yarbo::FramebufferTextureHandle".
DataTypeRecord MakeRecord(const char* id, Int size, Int alignment, UInt valueKind, const DataTypeOperations& operations,
                          const char* typeName)
{
  // Value-initialized, so a member that is not assigned below holds its default or zero and not an
  // indeterminate value.
  DataTypeRecord record{};
  // The macro builds the registration's id from the same string, so record and registration agree
  // on it.
  record._id = MakeId(id);
  record._size = size;
  record._alignment = alignment;
  record._valueKind = valueKind;
  // Copies the whole table into the record. The handle and program-factory tables are `constinit`,
  // so they are complete before this runs, whatever order the translation units initialize in.
  record._operations = operations;
  record._typeName = typeName;
  // Stores just the module's address, which is valid even if the module object has not been
  // constructed yet.
  record._module = &g_kaleidonGeneralModule;
  return record;
}

// One type `Type` (in `yarbo`, its operations in `kTypeOperations`): its record, filled at
// start, then its registration.
#define YARBO_DATA_TYPE(Type, id, valueKind)                                                                           \
  StaticBlock<DataTypeRecord> s_##Type##Record = {};                                                                   \
  const Bool s_##Type##Filled = FillDataTypeRecord(                                                                    \
    s_##Type##Record, MakeRecord(id, sizeof(Type), alignof(Type), valueKind, k##Type##Operations, "yarbo::" #Type));   \
  DataTypeRegistration s_##Type##Registration;                                                                         \
  const Bool s_##Type##Registered =                                                                                    \
    DefineDataTypeRegistration(s_##Type##Registration, MakeId(id), s_sourceFile, GetDataTypeOf<s_##Type##Record>);

// ---- The data types ----------------------------------------------------------------------
// For each of the eleven types in order: its record, then its registration; after them the
// lazily filled holder of the primary `DataType` type on the module record.
YARBO_DATA_TYPE(KaleidonSpecification, "net.yarbo.kaleidon.kaleidonspecification", 0)
YARBO_DATA_TYPE(KaleidonProgramFactorySpecification, "net.yarbo.kaleidon.kaleidonprogramfactoryspecification", 0)
YARBO_DATA_TYPE(ProgramFactoryUniformGlobal, "net.yarbo.kaleidon.programfactoryuniformglobal", 0)
YARBO_DATA_TYPE(ProgramFactoryTextureGlobal, "net.yarbo.kaleidon.programfactorytextureglobal", 0)
YARBO_DATA_TYPE(ProgramFactoryBufferGlobal, "net.yarbo.kaleidon.programfactorybufferglobal", 0)
YARBO_DATA_TYPE(ProgramFactoryImageBufferGlobal, "net.yarbo.kaleidon.programfactoryimagebufferglobal", 0)
YARBO_DATA_TYPE(ProgramFactoryParameterHandlesBinaryCacheParameterData,
                "net.yarbo.kaleidon.programfactoryparameterhandledata", 0)
YARBO_DATA_TYPE(ProgramFactoryParameterHandlesBinaryCache, "net.yarbo.kaleidon.programfactoryparameterhandles", 0)
YARBO_DATA_TYPE(ProgramFactoryAttributeInfo, "net.yarbo.kaleidon.programfactoryattributeinfo", 0)
YARBO_DATA_TYPE(FramebufferTextureHandle, "net.yarbo.kaleidon.framebuffertexturehandle", kTrivialHandle)
YARBO_DATA_TYPE(KaleidonFinishedNotificationData, "net.yarbo.kaleidon.kaleidonfinishednotificationdata", kTrivialHandle)

const Bool s_dataTypeTypeHolderRegistered = (RegisterDataTypeTypeHolder(g_kaleidonGeneralModule), true);

// ---- The uses of the nine data-type declarations of the frameworks, once per module ----------
const Bool s_declarationUsesRecorded =
  (DeclareProgramFactoryDeclarationUses(s_sourceFile), DeclareKaleidonTypesDeclarationUses(s_sourceFile), true);

} // namespace
} // namespace yarbo
