// A noise object of the loaded module, as a host holds one: the module at a path is loaded and
// activated, the class "net.yarbo.kaleidon.kaleidonnoiseclass.NAME" taken from the registry
// "net.yarbo.kaleidon.registry.kaleidonnoiseclasses" and an object of it created. The noise
// commands of `yarbo-host` reach the module only through that object's method table:
//
//   NoiseModuleSession session;
//   if (Result<void> opened = session.Open(path, "r18_compatibility"); !opened.IsOk()) ...;
//   KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(session.GetNoise(), functions, mode, code);
//
// As with every `ModuleObjectSession`, declare the session before whatever comes from the module.
#pragma once

#include <string>
#include <string_view>

#include "host/tools/module_object_session.h"

namespace yarbo::host {

inline constexpr std::string_view kNoiseClassPrefix = "net.yarbo.kaleidon.kaleidonnoiseclass.";
inline constexpr Id kNoiseClassRegistryId = MakeId("net.yarbo.kaleidon.registry.kaleidonnoiseclasses");

inline std::string NoiseClassId(std::string_view className)
{
  return std::string(kNoiseClassPrefix) + std::string(className);
}

// An object of the noise class `className` (the identifier's last part) that the active
// modules publish; an illegal-argument error naming the class and the registry when none does.
inline Result<ObjectRef> CreateNoiseObject(std::string_view className)
{
  return CreateRegisteredObject(kNoiseClassRegistryId, NoiseClassId(className), "noise class");
}

class NoiseModuleSession
{
public:
  // Loads the module at `modulePath` and creates the object. On error (the loader's, or
  // `CreateNoiseObject`'s) nothing stays loaded.
  Result<void> Open(const char* modulePath, std::string_view className)
  {
    return _session.Open(modulePath, kNoiseClassRegistryId, NoiseClassId(className), "noise class");
  }

  // Releases the object, clears the thread's current error and unloads the module.
  void Close() { _session.Close(); }

  // The noise object; null when not open.
  const ObjectHeader* GetNoise() const { return _session.GetObject(); }

private:
  ModuleObjectSession _session;
};

} // namespace yarbo::host
