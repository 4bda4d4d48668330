/*
 * Finds the address ranges of one loaded object by walking the dynamic linker's program headers,
 * then answers whether a block of memory lies inside them. Both factories share one search and
 * differ only in the matcher: by load address for a library handle, by a contained address
 * otherwise. When nothing matches, the ranges stay empty and `Holds` refuses all addresses.
 */
#include "host/loader/loaded_segments.h"

#include <dlfcn.h>
#include <link.h>

namespace yarbo::host {
namespace {

using Ranges = std::vector<std::pair<UInt, UInt>>;
using Matcher = Bool (*)(const dl_phdr_info& object, const void* key);

Ranges LoadableRanges(const dl_phdr_info& object)
{
  Ranges ranges;
  for (ElfW(Half) i = 0; i < object.dlpi_phnum; ++i)
  {
    const ElfW(Phdr)& segment = object.dlpi_phdr[i];
    // `p_memsz` rather than the size in the file, so zero-filled data counts too. Loaded at
    // 0x7000, a segment with address 0x1000 and size 0x500 gives [0x8000, 0x8500).
    if (segment.p_type == PT_LOAD)
      ranges.emplace_back(object.dlpi_addr + segment.p_vaddr, object.dlpi_addr + segment.p_vaddr + segment.p_memsz);
  }
  return ranges;
}

// The loadable ranges of the first loaded object that `matches` `key`; none when none does.
Ranges FindRanges(Matcher matches, const void* key)
{
  struct Search
  {
    Matcher _matches;
    const void* _key;
    Ranges _ranges;
  } search{matches, key, {}};
  dl_iterate_phdr(
    [](dl_phdr_info* object, std::size_t, void* data) {
      auto& search = *static_cast<Search*>(data);
      if (!search._matches(*object, search._key))
        return 0;
      search._ranges = LoadableRanges(*object);
      // A nonzero result stops the iteration at the first match.
      return 1;
    },
    &search);
  return search._ranges;
}

} // namespace

LoadedSegments LoadedSegments::OfLibrary(void* handle)
{
  LoadedSegments segments;
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
    return segments;
  // No two loaded objects share a load address.
  segments._ranges =
    FindRanges([](const dl_phdr_info& object,
                  const void* key) { return object.dlpi_addr == static_cast<const link_map*>(key)->l_addr; },
               map);
  return segments;
}

LoadedSegments LoadedSegments::OfObjectHolding(const void* address)
{
  LoadedSegments segments;
  segments._ranges = FindRanges(
    [](const dl_phdr_info& object, const void* key) {
      LoadedSegments held;
      held._ranges = LoadableRanges(object);
      return held.Holds(key, 1, 1);
    },
    address);
  return segments;
}

Bool LoadedSegments::Holds(const void* address, UInt size, UInt alignment) const
{
  const auto at = reinterpret_cast<UInt>(address);
  if (at % alignment != 0)
    return false;
  // The size is compared with the room left, as `at + size` could wrap around. In [0x1000,
  // 0x2000), 16 bytes at 0x1ff8 are refused because 8 remain.
  for (const auto& [begin, end] : _ranges)
    if (at >= begin && at < end && size <= end - at)
      return true;
  return false;
}

} // namespace yarbo::host
