// The host's Urls: the implementation of `UrlInterface` (contracts in yarbo/url_interface.h).
#pragma once

#include <string>

#include "yarbo/url_interface.h"

namespace yarbo::host {

UrlData* AllocUrl(const SourceLocation& location);
Bool MakeWritableUrl(Url& url);
Result<void> SetUrlScheme(Url& url, const String& scheme);
Result<void> SetUrlAuthority(Url& url, const String& authority);
Result<void> SetUrlPath(Url& url, const String& path);
String GetUrlScheme(const Url& url);
String GetUrlAuthority(const Url& url);
String GetUrlPath(const Url& url);
String UrlToString(const Url& url);
void FreeUrl(UrlData* data);

// The Url's text as UTF-8, for host code and messages.
std::string UrlToUtf8(const Url& url);

} // namespace yarbo::host
