// `BlockRef`: a strong reference (null allowed) to a reference-counted host block of `Data`,
// whose last release calls `Release` (which gives the block back to the host).
//
//   inline void ReleaseFoo(FooData* data);
//   using Foo = BlockRef<FooData, ReleaseFoo>;
#pragma once

#include <utility>

#include "yarbo/base.h"
#include "yarbo/refcount.h"

namespace yarbo {

template <typename Data, void (*Release)(Data*)> class BlockRef
{
public:
  BlockRef() = default;
  // Adopts one reference (the caller's) to `data`.
  static BlockRef Adopt(Data* data)
  {
    BlockRef ref;
    ref._data = data;
    return ref;
  }
  BlockRef(const BlockRef& other) : _data(other._data) { AddReference(_data); }
  BlockRef(BlockRef&& other) noexcept : _data(std::exchange(other._data, nullptr)) {}
  BlockRef& operator=(const BlockRef& other)
  {
    BlockRef copy(other);
    std::swap(_data, copy._data);
    return *this;
  }
  BlockRef& operator=(BlockRef&& other) noexcept
  {
    BlockRef moved(std::move(other));
    std::swap(_data, moved._data);
    return *this;
  }
  ~BlockRef() { Reset(); }

  void Reset()
  {
    if (Data* data = std::exchange(_data, nullptr); data && DropReference(data))
      Release(data);
  }
  Data* GetData() const { return _data; }
  Bool IsNull() const { return _data == nullptr; }
  explicit operator bool() const { return _data != nullptr; }

private:
  Data* _data = nullptr;
};

} // namespace yarbo
