// `SystemInterface`: memory, diagnostics output, errors and configuration of the host.
//
// Memory blocks carry the count word in front of their payload (see refcount.h); `Alloc`
// gives a zeroed block with one reference, or null. `Realloc` keeps the block when it fails.
#pragma once

#include "yarbo/base.h"
#include "yarbo/host_interface.h"
#include "yarbo/result.h"

namespace yarbo {

struct InternedId;

// Flags of a diagnostic line.
enum OutputFlags : UInt32
{
  OUTPUT_DIAGNOSTIC = 1,
  OUTPUT_WARNING = 2,
  OUTPUT_CRITICAL = 4,
  OUTPUT_NOLINEBREAK = 0x20000000,
  OUTPUT_HEADER = 0x40000000, // add the source location
};

// A host configuration variable that a module declares (at most 256 per module).
struct ConfigVariable
{
  const char* _name;
  Int _value; // a Bool variable holds 0 or 1; its default is the initial value
  const char* _help;
};

// A host block that knows its own destructor (for example a host fbm record): released with
// `ReleaseDestructible`.
struct DestructibleHead
{
  void (*_destruct)(void* block);
};

// `RegisterConfiguration`: records a binary's table (the host reads and sets the values through
// it until the binary is unloaded); registering the same table again replaces the record. A
// table of more than 256 variables, a null table or a variable without a name is refused with
// an illegal-argument (or null-pointer) error and nothing is recorded.
// `CopyId`, `ReleaseId`: owned identifiers, see yarbo/owned_id.h.
// `PrivateFreeInternedId`: frees an interned identifier whose last reference was dropped (see
// yarbo/interned_id.h); one that was referenced again meanwhile stays.
#define YARBO_SYSTEM_INTERFACE_METHODS(M)                                                                              \
  M(void*, Alloc, (Int size, const SourceLocation& location), (size, location))                                        \
  M(void*, Realloc, (void* block, Int size, const SourceLocation& location), (block, size, location))                  \
  M(void, Free, (void* block), (block))                                                                                \
  M(void, FreeWithDestructorI, (void* block, void (*destructor)(void*)), (block, destructor))                          \
  M(void, Output, (UInt32 flags, const char* text, Int line, const char* file), (flags, text, line, file))             \
  M(Bool, IsDebuggerAttached, (), ())                                                                                  \
  M(void, DebugBreak, (), ())                                                                                          \
  M(Error, CreateError, (HostError kind, const SourceLocation& location, const String& message),                       \
    (kind, location, message))                                                                                         \
  M(void, SetCurrentError, (const Error& error), (error))                                                              \
  M(Error, GetCurrentError, (), ())                                                                                    \
  M(Result<void>, RegisterConfiguration, (ConfigVariable * variables, Int count), (variables, count))                  \
  M(Result<Id>, CopyId, (const Id& source, const SourceLocation& location), (source, location))                        \
  M(void, ReleaseId, (Id & id), (id))                                                                                  \
  M(void, PrivateFreeInternedId, (InternedId * id), (id))

YARBO_HOST_INTERFACE(SystemInterface, "net.yarbo.interface.system", YARBO_SYSTEM_INTERFACE_METHODS)

// Makes an error of a host class located at `location`, with an optional message; it becomes
// the calling thread's current error.
inline Error MakeError(HostError kind, const SourceLocation& location, const String& message = String())
{
  return SystemInterface::CreateError(kind, location, message);
}

// Drops a reference to a block and, with the last one, runs its destructor and frees it.
inline void ReleaseDestructible(DestructibleHead* block)
{
  if (block && DropReference(block))
    SystemInterface::FreeWithDestructorI(block, block->_destruct);
}

} // namespace yarbo
