// `Library` and `DllInterface`: shared libraries loaded at run time.
//
// A loaded library is a reference-counted host block; the last reference gives it back to the
// host (`DllInterface::Free`), which closes the library. Symbols found in it stay valid only
// while a reference is held.
//
//   Result<Library> library = DllInterface::LoadDll(url, DLL_BIND_NOW, 0, -1);
//   Result<void*> entry = DllInterface::FindSymbolPointer(library.GetValue(), symbolName);
#pragma once

#include "yarbo/base.h"
#include "yarbo/block_ref.h"
#include "yarbo/host_interface.h"
#include "yarbo/result.h"
#include "yarbo/text.h"
#include "yarbo/url_interface.h"

namespace yarbo {

struct LibraryData; // the host's

// Flags of `LoadDll`.
enum DllLoadFlags : UInt32
{
  DLL_BIND_NOW = 1, // resolve every symbol of the library while loading it, not on first use
};

// Gives a library block back to the host (at its last reference).
inline void FreeLibraryBlock(LibraryData* data);

using Library = BlockRef<LibraryData, FreeLibraryBlock>;

// - `LoadDll(url, flags, options, version)`: loads the library that `url` names ("file": the
//   path; "relative": the file name looked up by the system's library search) with `flags`
//   (`DllLoadFlags`); `options` must be 0; a `version` of 0 or more is appended to the file
//   name (".so" + ".1"), -1 takes the name as it is. Errors: illegal argument for another
//   scheme, an empty path, bad options or a library that cannot be loaded (the message names
//   the Url and carries the system's reason); out of memory.
// - `FindSymbolPointer(library, name)`: the address of the symbol `name`; illegal argument
//   (with the system's reason) when the library has none, null pointer for a null library.
// - `GetFilePath(library)`: the file the system loaded, as a full path; empty for null.
// - `Free(data)`: closes the library and frees its block; a Library calls it at its last
//   reference.
#define YARBO_DLL_INTERFACE_METHODS(M)                                                                                 \
  M(Result<Library>, LoadDll, (const Url& url, UInt32 flags, Int options, Int version),                                \
    (url, flags, options, version))                                                                                    \
  M(Result<void*>, FindSymbolPointer, (const Library& library, const CString& name), (library, name))                  \
  M(String, GetFilePath, (const Library& library), (library))                                                          \
  M(void, Free, (LibraryData * data), (data))

YARBO_HOST_INTERFACE(DllInterface, "net.yarbo.interface.dll", YARBO_DLL_INTERFACE_METHODS)

inline void FreeLibraryBlock(LibraryData* data)
{
  DllInterface::Free(data);
}

} // namespace yarbo
