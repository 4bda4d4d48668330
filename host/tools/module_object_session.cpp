/*
 * Pairs a loaded module with one object created from a class found in a registry. `Open` loads the
 * module first, because the class is looked up among what the active modules registered, and then
 * keeps the object that `CreateRegisteredObject` makes. `Close` undoes this in reverse order.
 */
#include "host/tools/module_object_session.h"

#include <string>
#include <utility>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/registry/registries.h"
#include "yarbo/class_interface.h"
#include "yarbo/owned_id.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::host {

Result<ObjectRef> CreateRegisteredObject(const Id& registryId, std::string_view classId, const char* what)
{
  const std::string id(classId);
  const Result<Id> madeId = MakeIdOfText(id, YARBO_HERE);
  if (!madeId.IsOk())
    return madeId.GetError();
  const Registry* registry = FindRegistryById(registryId);
  DataType type = nullptr;
  const void* value = registry ? FindEntry(registry, madeId.GetValue(), &type) : nullptr;
  // `type` is read only after `value` proved non-null, so an unknown registry, which leaves `type`
  // null, ends in the error and not in a null dereference.
  if (!value || type->_id != kClassReferenceTypeId)
    return MakeIllegalArgument("no @ @ in registry @", {what, id.c_str(), registryId});
  return ClassInterface::Create(*static_cast<const ClassObject* const*>(value), YARBO_HERE);
}

Result<void> ModuleObjectSession::Open(const char* modulePath, const Id& registryId, std::string_view classId,
                                       const char* what)
{
  Close();
  Result<LoadedModule*> loaded = LoadModule(modulePath);
  if (!loaded.IsOk())
    return loaded.GetError();
  _module = loaded.GetValue();
  Result<ObjectRef> created = CreateRegisteredObject(registryId, classId, what);
  if (!created.IsOk())
  {
    Close();
    return created.GetError();
  }
  _object = std::move(created.GetValue());
  return Ok();
}

void ModuleObjectSession::Close()
{
  _object.Reset();
  SystemInterface::SetCurrentError(Error());
  // The exchange nulls `_module` as it is handed over, so the destructor's `Close` after an
  // earlier one does not unload twice.
  if (_module)
    UnloadModule(std::exchange(_module, nullptr));
}

} // namespace yarbo::host
