/*
 * Keeps Urls as shared blocks that are copied before a write. A setter goes through `SetPart`,
 * which first makes the handle the sole owner of its `UrlData` and then assigns one string;
 * getters read the same members through `GetPart`, where a null Url has empty parts. The text is
 * put together on demand from the three parts.
 */
#include "host/platform/url.h"

#include <new>

#include "host/errors/errors.h"
#include "host/memory/allocator.h"
#include "host/text/text.h"

namespace yarbo::host {
namespace {

constexpr SourceLocation kUrlLocation = {__FILE__, __LINE__, 0};

const UrlData* DataOf(const Url& url)
{
  return url.GetData();
}

template <String UrlData::*Part> Result<void> SetPart(Url& url, const String& value)
{
  if (!MakeWritableUrl(url))
    return CreateError(HostError::OutOfMemory, kUrlLocation, String());
  url.GetData()->*Part = value;
  return Ok();
}

template <String UrlData::*Part> String GetPart(const Url& url)
{
  return url.IsNull() ? String() : DataOf(url)->*Part;
}

} // namespace

UrlData* AllocUrl(const SourceLocation& location)
{
  void* block = HostAlloc(sizeof(UrlData), location);
  return block ? new (block) UrlData() : nullptr;
}

// A block with one owner is written in place. A null or shared Url gets a new block instead,
// filled with the old parts if there were any, so other holders of the old block don't see the
// change.
Bool MakeWritableUrl(Url& url)
{
  if (!url.IsNull() && HasSingleOwner(url.GetData()))
    return true;
  UrlData* fresh = AllocUrl(kUrlLocation);
  if (fresh && !url.IsNull())
    *fresh = *url.GetData();
  url = Url::Adopt(fresh);
  return fresh != nullptr;
}

Result<void> SetUrlScheme(Url& url, const String& scheme)
{
  return SetPart<&UrlData::_scheme>(url, scheme);
}

Result<void> SetUrlAuthority(Url& url, const String& authority)
{
  return SetPart<&UrlData::_authority>(url, authority);
}

Result<void> SetUrlPath(Url& url, const String& path)
{
  return SetPart<&UrlData::_path>(url, path);
}

String GetUrlScheme(const Url& url)
{
  return GetPart<&UrlData::_scheme>(url);
}

String GetUrlAuthority(const Url& url)
{
  return GetPart<&UrlData::_authority>(url);
}

String GetUrlPath(const Url& url)
{
  return GetPart<&UrlData::_path>(url);
}

std::string UrlToUtf8(const Url& url)
{
  if (url.IsNull())
    return std::string();
  const UrlData& data = *DataOf(url);
  std::string text = ToUtf8(data._scheme) + ":";
  if (data._authority.GetLength() > 0)
    text += "//" + ToUtf8(data._authority);
  return text + ToUtf8(data._path);
}

String UrlToString(const Url& url)
{
  return StringFromUtf8(UrlToUtf8(url));
}

// `AllocUrl` builds the data with placement new, so the destructor must run by hand, to release
// the strings, before the block is given back.
void FreeUrl(UrlData* data)
{
  if (!data)
    return;
  data->~UrlData();
  HostFree(data);
}

} // namespace yarbo::host
