/*
 * Brings the object system up in three dependent steps: interface declarations, error classes,
 * then the registries that list the host's classes and data types. Each step returns a `Result`,
 * and the first failure is written as a critical diagnostic and ends the start.
 * `StartHostRegistries` can also run alone, since it only enters classes and types that already
 * exist.
 */
#include "host/objects/object_system.h"

#include "host/errors/error_object_class.h"
#include "host/errors/errors.h"
#include "host/objects/classes.h"
#include "host/objects/interfaces.h"
#include "host/registry/datatypes.h"
#include "host/registry/registries.h"
#include "host/text/format.h"
#include "yarbo/diagnostics.h"

namespace yarbo::host {
namespace {

Result<void> EnterClass(Registry* classes, const ClassObject* cls)
{
  if (!cls)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  // The entry's value is the class reference itself, so the address of the pointer is passed, not
  // the pointer.
  return InsertEntry(classes, cls->_head._id, GetClassReferenceType(), &cls);
}

Result<void> EnterHostClasses(Registry* classes)
{
  if (Result<void> r = EnterClass(classes, GetErrorObjectClass()); !r.IsOk())
    return r;
  if (Result<void> r = EnterClass(classes, GetRegistryClass()); !r.IsOk())
    return r;
  // The position of an identifier in `kHostErrorClassIds` is used as the `HostError` value: the
  // entry at index 3 belongs to the error with value 3. The array must therefore stay in the order
  // of the enumeration.
  for (const Id& id : kHostErrorClassIds)
    if (Result<void> r = EnterClass(classes, GetHostErrorClass(static_cast<HostError>(&id - kHostErrorClassIds)));
        !r.IsOk())
      return r;
  return Ok();
}

void ReportStartFailure(const char* what, const Error& error)
{
  const FormatArg args[] = {FormatArg(what), FormatArg(error)};
  const std::string line = FormatToUtf8("The host could not start @: @", args, 2);
  DiagnosticOutput(OUTPUT_CRITICAL, line.c_str(), 0, nullptr);
}

} // namespace

Result<void> StartHostRegistries()
{
  Registry* classes = DefineRegistry(kClassRegistryId, GetClassReferenceType());
  Registry* types = DefineRegistry(kDataTypeRegistryId, GetDataTypeType());
  // A null registry carries no reason of its own, so the error is fetched from the current error.
  if (!classes || !types)
    return SystemInterface::GetCurrentError();
  if (Result<void> r = EnterHostClasses(classes); !r.IsOk())
    return r;
  for (Int i = 0; i < GetHostDataTypeCount(); ++i)
  {
    const DataType type = GetHostDataTypeAt(i);
    if (Result<void> r = InsertEntry(types, type->_id, GetDataTypeType(), &type); !r.IsOk())
      return r;
  }
  return Ok();
}

// The order is needed: a class can be finalized only when its interfaces are declared, and the
// registries enter the error classes made in the second step.
void StartHostObjectSystem()
{
  for (const InterfaceDeclaration* const* declaration = GetHostInterfaceDeclarations(); *declaration; ++declaration)
    if (!FindInterfaceDeclaration((*declaration)->_id))
      if (Result<void> r = RegisterInterfaceDeclaration(**declaration); !r.IsOk())
        return ReportStartFailure("its interface declarations", r.GetError());
  if (Result<void> r = StartHostErrorClasses(); !r.IsOk())
    return ReportStartFailure("its error classes", r.GetError());
  if (Result<void> r = StartHostRegistries(); !r.IsOk())
    return ReportStartFailure("its registries", r.GetError());
}

} // namespace yarbo::host
