/*
 * Loads shared libraries with `dlopen` and hands them out as `Library` references to a block that
 * holds the handle. `LoadDll` turns a Url into a file name, has a file named by path checked,
 * opens it and lists the block; `FreeLibrary` takes it off the list before closing it. One mutex
 * guards that list and the search folder. It is not held while `dlopen` or `dlclose` runs, because
 * a library's initialisers and finalisers run inside them and could call back in here.
 */
#include "host/platform/dll_interface.h"

#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <unistd.h>

#include "host/errors/errors.h"
#include "host/memory/allocator.h"
#include "host/platform/shared_object_check.h"
#include "host/platform/url.h"
#include "host/text/text.h"

namespace yarbo {

struct LibraryData
{
  void* _handle;
};

namespace host {
namespace {

constexpr SourceLocation kLibraryLocation = {__FILE__, __LINE__, 0};

std::mutex g_mutex;
std::string g_searchFolder;
std::vector<const LibraryData*> g_loaded;

const char* Reason(const char* text)
{
  return text ? text : "unknown reason";
}

// The file name that `dlopen` gets for `url`, or empty when the Url names none.
std::string FileOf(const Url& url, Int version)
{
  const std::string scheme = ToUtf8(GetUrlScheme(url));
  std::string path = ToUtf8(GetUrlPath(url));
  if (path.empty() || (scheme != "relative" && scheme != "file"))
    return std::string();
  // Version 2 turns `libm.so` into `libm.so.2`; a negative version leaves the path alone, while 0
  // still appends `.0`.
  if (version >= 0)
    path += "." + std::to_string(version);
  if (scheme == "relative")
  {
    std::lock_guard lock(g_mutex);
    if (!g_searchFolder.empty())
      return g_searchFolder + "/" + path;
  }
  return path;
}

// Why `file` must not reach `dlopen`; empty when it may. A file named by path is checked as the
// module loader checks a module; a bare name is left to the system's search, which picks the
// file, and a file that is not there to `dlopen`, whose reason says so in the system's words.
std::string FaultOf(const std::string& file)
{
  if (file.find('/') == std::string::npos || access(file.c_str(), F_OK) != 0)
    return std::string();
  return FindSharedObjectFault(file.c_str());
}

} // namespace

Result<Library> LoadDll(const Url& url, UInt32 flags, Int options, Int version)
{
  const std::string urlText = UrlToUtf8(url);
  if (options != 0)
    return MakeIllegalArgument("cannot load library @: options @ are not supported", {urlText.c_str(), options});
  const std::string file = FileOf(url, version);
  if (file.empty())
    return MakeIllegalArgument("cannot load library @: the Url names no file of scheme file or relative",
                               {urlText.c_str()});
  if (const std::string fault = FaultOf(file); !fault.empty())
    return MakeIllegalArgument("cannot load library @: @: @", {urlText.c_str(), file.c_str(), fault.c_str()});
  // `RTLD_NOW` makes an unresolved function fail here instead of at its first call; `RTLD_LOCAL`
  // keeps the library's symbols out of the lookups of libraries loaded later.
  void* handle = dlopen(file.c_str(), ((flags & DLL_BIND_NOW) ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
  if (!handle)
    return MakeIllegalArgument("cannot load library @: @", {urlText.c_str(), Reason(dlerror())});
  void* block = HostAlloc(sizeof(LibraryData), kLibraryLocation);
  if (!block)
  {
    // No `LibraryData` will carry the handle, so without this the library would stay loaded.
    dlclose(handle);
    return CreateError(HostError::OutOfMemory, kLibraryLocation, String());
  }
  auto* data = static_cast<LibraryData*>(block);
  data->_handle = handle;
  std::lock_guard lock(g_mutex);
  g_loaded.push_back(data);
  return Library::Adopt(data);
}

Result<void*> FindSymbolPointer(const Library& library, const CString& name)
{
  if (library.IsNull())
    return CreateError(HostError::NullPtr, kLibraryLocation, String());
  const std::string symbol(name.GetView());
  (void)dlerror();
  void* address = dlsym(library.GetData()->_handle, symbol.c_str());
  // A symbol's address may itself be null, so the error text decides; it was cleared before the
  // lookup so that an older failure is not reported.
  if (const char* reason = dlerror())
    return MakeIllegalArgument("no symbol @ in the library: @", {symbol.c_str(), reason});
  return address;
}

String GetLibraryFilePath(const Library& library)
{
  link_map* map = nullptr;
  if (library.IsNull() || dlinfo(library.GetData()->_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
    return String();
  return StringFromUtf8(map->l_name);
}

void FreeLibrary(LibraryData* data)
{
  if (!data)
    return;
  {
    std::lock_guard lock(g_mutex);
    // Off the list before `dlclose`, or `GetLoadedLibraryPaths` could query a closed handle.
    std::erase(g_loaded, data);
  }
  dlclose(data->_handle);
  HostFree(data);
}

void SetLibrarySearchFolder(const char* folder)
{
  std::lock_guard lock(g_mutex);
  // An empty folder is what `FileOf` takes as no confinement.
  g_searchFolder = folder ? folder : "";
}

std::vector<std::string> GetLoadedLibraryPaths()
{
  std::lock_guard lock(g_mutex);
  std::vector<std::string> paths;
  // A library loaded twice has two entries and so appears twice.
  for (const LibraryData* data : g_loaded)
  {
    link_map* map = nullptr;
    if (dlinfo(data->_handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
      paths.push_back(map->l_name);
  }
  return paths;
}

} // namespace host
} // namespace yarbo
