// The address ranges that a loaded object's segments occupy: where the records of a module may
// lie. The loader follows a record pointer only when it lies, aligned for its record, inside
// the module's own segments, so that junk in place of a record is refused, not followed.
//
//   const LoadedSegments segments = LoadedSegments::OfLibrary(handle);
//   if (!segments.Holds(exported)) ... refuse;
#pragma once

#include <utility>
#include <vector>

#include "yarbo/base.h"

namespace yarbo::host {

class LoadedSegments
{
public:
  // The segments of the library that `dlopen` gave `handle` for; none when it has no map.
  static LoadedSegments OfLibrary(void* handle);
  // The segments of the loaded object (program or library) that holds `address`; none when no
  // object does.
  static LoadedSegments OfObjectHolding(const void* address);

  // True when the `size` bytes at `address` lie inside one segment and `address` is a multiple of
  // `alignment`.
  Bool Holds(const void* address, UInt size, UInt alignment) const;
  template <typename Record> Bool Holds(const Record* record) const
  {
    return Holds(record, sizeof(Record), alignof(Record));
  }

private:
  std::vector<std::pair<UInt, UInt>> _ranges; // [begin, end) of each loadable segment
};

} // namespace yarbo::host
