// The module's value types: their data-type records and their registrations in
// "net.yarbo.registry.datatypes".
#include "kd_module.h"
#include "yarbo/kaleidon_commandbuffer.h"
#include "yarbo/kaleidon_commandlist.h"
#include "yarbo/kaleidon_object_base.h"
#include "yarbo/kaleidon_programfactory.h"
#include "yarbo/kaleidon_types.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/kd_programfactory.h"
#include "yarbo/record_statics.h"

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

// ---- The data types ----------------------------------------------------------------------
// For each of the eleven types in order: its record, then its registration; after them the
// lazily filled holder of the primary `DataType` type on the module record.

// ---- The uses of the nine data-type declarations of the frameworks, once per module ----------
const Bool s_declarationUsesRecorded =
  (DeclareProgramFactoryDeclarationUses(s_sourceFile), DeclareKaleidonTypesDeclarationUses(s_sourceFile), true);

} // namespace
} // namespace yarbo
