#include "yarbo/diagnostics_format.h"

#include <cstdio>
#include <cstring>

#include "yarbo/host_interface.h"
#include "yarbo/records.h"
#include "yarbo/system_interface.h"

namespace yarbo {

Int FormatDiagnosticLine(char* buffer, Int capacity, UInt32 flags, const char* text, Int line, const char* file,
                         Bool debuggerAttached)
{
  const Bool located = (flags & OUTPUT_HEADER) != 0 && file != nullptr;
  const char* level = (flags & OUTPUT_CRITICAL) ? "CRITICAL: " : (flags & OUTPUT_WARNING) ? "WARNING: " : "";
  const char* lineBreak = (flags & OUTPUT_NOLINEBREAK) ? "" : "\n";
  const size_t size = static_cast<size_t>(capacity);
  int n;
  if (located && debuggerAttached)
    n = std::snprintf(buffer, size, "%s(%d): %s%s%s", file, static_cast<int>(line), level, text, lineBreak);
  else if (located)
    n = std::snprintf(buffer, size, "%s%s [%s(%d)]%s", level, text, FileNameOfPath(file), static_cast<int>(line),
                      lineBreak);
  else
    n = std::snprintf(buffer, size, "%s%s%s", level, text, lineBreak);
  if (n < 0)
  {
    buffer[0] = 0;
    return 0;
  }
  return n < capacity ? n : capacity - 1;
}

Bool IsTracerAttached()
{
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status)
    return false;
  char line[256];
  Bool attached = false;
  while (std::fgets(line, sizeof(line), status))
  {
    if (std::strncmp(line, "TracerPid:", 10) == 0)
    {
      attached = std::atoi(line + 10) != 0;
      break;
    }
  }
  std::fclose(status);
  return attached;
}

Bool IsHostSlotResolved(const Id& id, const void* slot)
{
  for (const HostInterfaceReference* r = GetHostInterfaceReferences(); r; r = r->_next)
  {
    if (!(r->_id == id))
      continue;
    const Int index = static_cast<void* const*>(slot) - r->_slots;
    return index >= 0 && index < r->_slotCount && r->_slots[index] != r->_stubs[index];
  }
  return false;
}

const char* FileNameOfPath(const char* path)
{
  if (!path)
    return path;
  const char* slash = std::strrchr(path, '/');
  if (slash)
    return slash + 1;
  const char* backslash = std::strrchr(path, '\\');
  return backslash ? backslash + 1 : path;
}

} // namespace yarbo
