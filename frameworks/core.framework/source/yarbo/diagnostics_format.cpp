/*
 * Lays out diagnostic lines and answers two questions that must be settled before one is written:
 * whether a debugger is attached, and whether a host method is more than its stub. The formatter
 * takes the debugger answer as an argument and shortens the path only for the layout without a
 * debugger. Tracer detection reads the process status file and leaves the decision to a parser
 * that works on plain text. Nothing is kept between calls.
 */
#include "yarbo/diagnostics_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yarbo/host_interface.h"
#include "yarbo/records.h"
#include "yarbo/system_interface.h"

namespace yarbo {

Int FormatDiagnosticLine(char* buffer, Int capacity, UInt32 flags, const char* text, Int line, const char* file,
                         Bool debuggerAttached)
{
  const Bool located = (flags & OUTPUT_HEADER) != 0 && file != nullptr;
  text = text ? text : "";
  // Critical wins when both level flags are set.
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
  // `snprintf` returns the length the full line would have had, so a result equal to `capacity`
  // already means a cut. With capacity 8 and a 12-character line, index 6 becomes the line break,
  // index 7 stays the terminator and 7 is returned.
  if (n < capacity)
    return n;
  // A truncated line still ends as it would have.
  if (*lineBreak && capacity >= 2)
    buffer[capacity - 2] = '\n';
  return capacity - 1;
}

Bool IsTracerInStatus(const char* status)
{
  for (const char* line = status; line && *line; line = std::strchr(line, '\n'))
  {
    if (*line == '\n')
      ++line;
    // Compared only at the start of a line. `strtol` skips the blank after the colon, so a value
    // of 0 gives false and 1234 gives true.
    if (std::strncmp(line, "TracerPid:", 10) == 0)
      return std::strtol(line + 10, nullptr, 10) != 0;
  }
  return false;
}

Bool IsTracerAttached()
{
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (!file)
    return false;
  char status[4096];
  const std::size_t size = std::fread(status, 1, sizeof(status) - 1, file);
  std::fclose(file);
  status[size] = 0;
  return IsTracerInStatus(status);
}

Bool IsHostSlotResolved(const Id& id, const void* slot)
{
  for (const HostInterfaceReference* r = GetHostInterfaceReferences(); r; r = r->_next)
  {
    if (!(r->_id == id))
      continue;
    // The slot's position in the table selects the stub to compare with. The first reference with
    // this identifier decides; later ones are not searched.
    const Int index = static_cast<void* const*>(slot) - r->_slots;
    return index >= 0 && index < r->_slotCount && r->_slots[index] != r->_stubs[index];
  }
  return false;
}

const char* FileNameOfPath(const char* path)
{
  if (!path)
    return path;
  // A backslash counts only when the path has no slash: "a\b.cpp" gives "b.cpp", but "a/b\c.cpp"
  // gives "b\c.cpp".
  const char* slash = std::strrchr(path, '/');
  if (slash)
    return slash + 1;
  const char* backslash = std::strrchr(path, '\\');
  return backslash ? backslash + 1 : path;
}

} // namespace yarbo
