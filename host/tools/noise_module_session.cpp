/*
 * Opens a module and creates one noise object from the class registered under a short name. `Open`
 * starts from a closed state, loads, then creates; a failed creation closes again, so the module
 * does not stay loaded.
 */
#include "host/tools/noise_module_session.h"

#include <string>
#include <utility>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/registry/registries.h"
#include "yarbo/class_interface.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::host {

Result<ObjectRef> CreateNoiseObject(std::string_view className)
{
  // The short name is only the last part: "r18_compatibility" becomes
  // "net.yarbo.kaleidon.kaleidonnoiseclass.r18_compatibility".
  const std::string classId = std::string(kNoiseClassPrefix) + std::string(className);
  const Registry* registry = FindRegistryById(kNoiseClassRegistryId);
  DataType type = nullptr;
  const void* value = registry ? FindEntry(registry, MakeId(classId), &type) : nullptr;
  // An entry that exists but is not a class reference gets the same error as a missing one, as the
  // cast below would misread it.
  if (!value || type->_id != kClassReferenceTypeId)
    return MakeIllegalArgument("no noise class @ in registry @", {classId.c_str(), kNoiseClassRegistryId});
  return ClassInterface::Create(*static_cast<const ClassObject* const*>(value), YARBO_HERE);
}

Result<void> NoiseModuleSession::Open(const char* modulePath, std::string_view className)
{
  Close();
  Result<LoadedModule*> loaded = LoadModule(modulePath);
  if (!loaded.IsOk())
    return loaded.GetError();
  _module = loaded.GetValue();
  Result<ObjectRef> created = CreateNoiseObject(className);
  if (!created.IsOk())
  {
    Close();
    return created.GetError();
  }
  _noise = std::move(created.GetValue());
  return Ok();
}

void NoiseModuleSession::Close()
{
  // The object goes first, while the code of its class is still loaded.
  _noise.Reset();
  SystemInterface::SetCurrentError(Error());
  if (_module)
    UnloadModule(std::exchange(_module, nullptr));
}

} // namespace yarbo::host
