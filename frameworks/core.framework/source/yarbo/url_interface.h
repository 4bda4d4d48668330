// `Url` and `UrlInterface`: the host's names of resources, such as a library to load.
//
// A Url is a reference-counted host block of three texts: its scheme, its authority and its
// path. A null Url is the empty one. Changes go through the host, which first makes the target
// writable (one owner changes in place, a null target becomes a new Url, a shared one is
// copied). The host knows the schemes "file" (an absolute path) and "relative" (a name that
// the host looks up where it keeps resources of that kind; for a library, the system's search).
//
//   Url url;
//   (void)UrlInterface::SetScheme(url, ConstString("relative"));
//   (void)UrlInterface::SetPath(url, ConstString("libfoo.so.1"));
#pragma once

#include "yarbo/base.h"
#include "yarbo/block_ref.h"
#include "yarbo/host_interface.h"
#include "yarbo/result.h"
#include "yarbo/text.h"

namespace yarbo {

struct UrlData
{
  String _scheme;
  String _authority;
  String _path;
};

// Destroys and frees a Url block through the host (at its last reference).
inline void FreeUrlBlock(UrlData* data);

using Url = BlockRef<UrlData, FreeUrlBlock>;

// - `Alloc(location)`: a new empty Url block with one reference, or null when out of memory.
// - `MakeWritable(url)`: see the header comment; false (and `url` null) when no block can be had.
// - `SetScheme`, `SetAuthority`, `SetPath`: make `url` writable and set the part; out of
//   memory when no block can be had (the Url is then null).
// - `GetScheme`, `GetAuthority`, `GetPath`: the part; empty for a null Url.
// - `ToString(url)`: the Url's text, "scheme:" then "//authority" when it has one, then the
//   path ("relative:libfoo.so.1", "file:///usr/lib/libfoo.so"); empty for a null Url, null
//   only when out of memory.
// - `Free(data)`: destroys the parts of a Url block and frees it; a Url calls it at its last
//   reference.
#define YARBO_URL_INTERFACE_METHODS(M)                                                                                 \
  M(UrlData*, Alloc, (const SourceLocation& location), (location))                                                     \
  M(Bool, MakeWritable, (Url & url), (url))                                                                            \
  M(Result<void>, SetScheme, (Url & url, const String& scheme), (url, scheme))                                         \
  M(Result<void>, SetAuthority, (Url & url, const String& authority), (url, authority))                                \
  M(Result<void>, SetPath, (Url & url, const String& path), (url, path))                                               \
  M(String, GetScheme, (const Url& url), (url))                                                                        \
  M(String, GetAuthority, (const Url& url), (url))                                                                     \
  M(String, GetPath, (const Url& url), (url))                                                                          \
  M(String, ToString, (const Url& url), (url))                                                                         \
  M(void, Free, (UrlData * data), (data))

YARBO_HOST_INTERFACE(UrlInterface, "net.yarbo.interface.url", YARBO_URL_INTERFACE_METHODS)

inline void FreeUrlBlock(UrlData* data)
{
  UrlInterface::Free(data);
}

} // namespace yarbo
