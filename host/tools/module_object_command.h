// The course of a `yarbo-host` command that works on one object of a class the loaded module
// publishes: the session is opened, an error opening it reported under the command's name, and
// the command's work done on the object while the module stays loaded.
//
//   return RunOnModuleObject("project", err, modulePath, registryId, classId, "projection class",
//                            [&](const ObjectHeader* projection) { return Print(projection, out); });
#pragma once

#include <cstdio>
#include <string_view>

#include "host/tools/command_line.h"
#include "host/tools/module_object_session.h"

namespace yarbo::host {

// `work(object)`'s exit status, or `kFailureStatus` after the loader's or the registry's error
// went to `err`. `work` releases whatever it had from the module (texts, errors) before it
// returns: the module is unloaded right after.
template <typename Work>
int RunOnModuleObject(const char* command, std::FILE* err, const char* modulePath, const Id& registryId,
                      std::string_view classId, const char* what, Work&& work)
{
  ModuleObjectSession session;
  if (const Result<void> opened = session.Open(modulePath, registryId, classId, what); !opened.IsOk())
    return ReportError(err, command, opened.GetError(), {modulePath});
  return work(session.GetObject());
}

} // namespace yarbo::host
