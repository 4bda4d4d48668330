/*
 * Links a holder into its owner's lazy initialisers once, and at exit releases its type if first
 * use ever filled it.
 */
#include "yarbo/lazy_datatype.h"

#include "yarbo/at_exit.h"

namespace yarbo {
namespace {

void ReleaseLazyDataType(void* subject)
{
  auto& holder = *static_cast<LazyDataTypeHolder*>(subject);
  if (const DataTypeRecord* type = holder._type)
  {
    // Cleared before the release, so the holder never points at a freed type.
    holder._type = nullptr;
    DataTypeLibInterface::ReleaseDataType(type);
  }
}

} // namespace

void RegisterLazyDataType(LazyDataTypeHolder& holder, ModuleRecord& owner, const DataTypeRecord* (*creator)())
{
  if (holder._once)
    return;
  holder._once = true;
  holder._type = nullptr;
  holder._creator = creator;
  RegisterLazyInitializer(owner, holder);
  RegisterAtExit(ReleaseLazyDataType, &holder);
}

} // namespace yarbo
