// The host's library loading over `dlopen`: the implementation of `DllInterface` (contracts
// in yarbo/dll_interface.h).
//
// A "relative" Url names a file that the system's library search finds (the loader's cache,
// LD_LIBRARY_PATH, the default folders), unless the search is confined to one folder. A file
// named by path (a "file" Url, or a name in the confined folder) is refused before `dlopen`
// when it is no whole shared object of this machine (host/platform/shared_object_check.h).
#pragma once

#include <string>
#include <vector>

#include "yarbo/dll_interface.h"

namespace yarbo::host {

Result<Library> LoadDll(const Url& url, UInt32 flags, Int options, Int version);
Result<void*> FindSymbolPointer(const Library& library, const CString& name);
String GetLibraryFilePath(const Library& library);
void FreeLibrary(LibraryData* data);

// Confines the search of "relative" Urls to `folder` (a relative name is then loaded only as
// "folder/name"); null or empty gives the system's search back. For tests and the tool.
void SetLibrarySearchFolder(const char* folder);

// The full paths of the libraries loaded through `LoadDll` and not yet freed, oldest first.
std::vector<std::string> GetLoadedLibraryPaths();

} // namespace yarbo::host
