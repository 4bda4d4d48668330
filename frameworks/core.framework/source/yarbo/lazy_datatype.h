// Lazily created data types: a static holder that stays empty until its first use, when the
// host's lazy initialisation runs the holder's creator. A creation that fails leaves the holder
// empty (the host reports "Error while initializing data type: @"), and the next use tries again.
//
//   namespace yarbo {
//   YARBO_LAZY_DATATYPE_HOLDER(GetFooEntryType, g_fooFramework, CreateClassReferenceElementType)
//   }
#pragma once

#include "yarbo/datatype.h"
#include "yarbo/records.h"

namespace yarbo {

// Fills an empty holder through the host, with reporting; returns the holder, whose type is
// null when the creation failed. The first use of a holder must not run on two threads at once.
inline LazyDataTypeHolder& AccessLazyDataType(LazyDataTypeHolder& holder)
{
  if (!holder._type)
    DataTypeLibInterface::InitializeLazyDataType(holder, true);
  return holder;
}

// Once per holder (its once-flag makes further calls do nothing): clears its type, sets its
// creator, links it into `owner`'s list of lazy initialisers and registers its release at
// unload, which releases the held type.
void RegisterLazyDataType(LazyDataTypeHolder& holder, ModuleRecord& owner, const DataTypeRecord* (*creator)());

} // namespace yarbo

// Inside namespace yarbo: a holder with `creator`, registered in `owner`'s list by this static,
// and `accessor`, which gives the holder filled on first use.
#define YARBO_LAZY_DATATYPE_HOLDER(accessor, owner, creator)                                                           \
  namespace {                                                                                                          \
  LazyDataTypeHolder s_##accessor##Holder;                                                                             \
  [[maybe_unused]] const Bool s_##accessor##Registered =                                                               \
    (RegisterLazyDataType(s_##accessor##Holder, owner, creator), true);                                                \
  }                                                                                                                    \
  LazyDataTypeHolder& accessor()                                                                                       \
  {                                                                                                                    \
    return AccessLazyDataType(s_##accessor##Holder);                                                                   \
  }

namespace yarbo {} // namespace yarbo
