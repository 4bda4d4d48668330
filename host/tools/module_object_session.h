// An object of a class that the loaded module publishes, as a host holds one: the module at a
// path is loaded and activated, the class taken from one of the class registries and an object
// of it created. The tool's commands reach the module only through that object's method table:
//
//   ModuleObjectSession session;
//   if (Result<void> opened = session.Open(path, registryId, classId, "projection class"); !opened.IsOk()) ...;
//   KaleidonProjectionInterface::GetScreenOrigin(session.GetObject());
//
// The module's code and constant data go with its unload, so whatever came from it (texts,
// sets holding its identifiers, errors) must be released before the session ends: declare the
// session before them.
#pragma once

#include <string_view>

#include "yarbo/object.h"
#include "yarbo/result.h"

namespace yarbo::host {

struct LoadedModule;

// An object of the class `classId` that the registry `registryId` of the active modules holds;
// an illegal-argument error "no WHAT CLASS in registry REGISTRY" when it holds none.
Result<ObjectRef> CreateRegisteredObject(const Id& registryId, std::string_view classId, const char* what);

class ModuleObjectSession
{
public:
  ModuleObjectSession() = default;
  ModuleObjectSession(const ModuleObjectSession&) = delete;
  ModuleObjectSession& operator=(const ModuleObjectSession&) = delete;
  ~ModuleObjectSession() { Close(); }

  // Loads the module at `modulePath` and creates the object. On error (the loader's, or
  // `CreateRegisteredObject`'s) nothing stays loaded.
  Result<void> Open(const char* modulePath, const Id& registryId, std::string_view classId, const char* what);

  // Releases the object, clears the thread's current error (it may be an object of the
  // module's classes) and unloads the module. Does nothing when not open.
  void Close();

  // The object; null when not open.
  const ObjectHeader* GetObject() const { return _object.Get(); }

private:
  LoadedModule* _module = nullptr;
  ObjectRef _object;
};

} // namespace yarbo::host
