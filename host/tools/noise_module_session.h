// A noise object of the loaded module, as a host holds one: the module at a path is loaded and
// activated, the class "net.yarbo.kaleidon.kaleidonnoiseclass.NAME" taken from the registry
// "net.yarbo.kaleidon.registry.kaleidonnoiseclasses" and an object of it created. The noise
// commands of `yarbo-host` reach the module only through that object's method table:
//
//   NoiseModuleSession session;
//   if (Result<void> opened = session.Open(path, "r18_compatibility"); !opened.IsOk()) ...;
//   KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(session.GetNoise(), functions, mode, code);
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

inline constexpr std::string_view kNoiseClassPrefix = "net.yarbo.kaleidon.kaleidonnoiseclass.";
inline constexpr Id kNoiseClassRegistryId = MakeId("net.yarbo.kaleidon.registry.kaleidonnoiseclasses");

// An object of the noise class `className` (the identifier's last part) that the active
// modules publish; an illegal-argument error naming the class and the registry when none does.
Result<ObjectRef> CreateNoiseObject(std::string_view className);

class NoiseModuleSession
{
public:
  NoiseModuleSession() = default;
  NoiseModuleSession(const NoiseModuleSession&) = delete;
  NoiseModuleSession& operator=(const NoiseModuleSession&) = delete;
  ~NoiseModuleSession() { Close(); }

  // Loads the module at `modulePath` and creates the object. On error (the loader's, or
  // `CreateNoiseObject`'s) nothing stays loaded.
  Result<void> Open(const char* modulePath, std::string_view className);

  // Releases the object, clears the thread's current error (it may be an object of the
  // module's classes) and unloads the module. Does nothing when not open.
  void Close();

  // The noise object; null when not open.
  const ObjectHeader* GetNoise() const { return _noise.Get(); }

private:
  LoadedModule* _module = nullptr;
  ObjectRef _noise;
};

} // namespace yarbo::host
