// `BaseArray`: a growable array of trivially copyable values in host memory, grown with
// `SystemInterface::Realloc`. A failed growth keeps the array as it was.
#pragma once

#include <type_traits>
#include <utility>

#include "yarbo/base.h"
#include "yarbo/system_interface.h"

namespace yarbo {

template <typename T> class BaseArray
{
  static_assert(std::is_trivially_copyable_v<T>);

public:
  BaseArray() = default;
  BaseArray(const BaseArray&) = delete;
  BaseArray& operator=(const BaseArray&) = delete;
  ~BaseArray() { Reset(); }

  // Sets the count to `count`, growing the block when needed; new entries are zeroed.
  // False when the block cannot grow: the array is unchanged.
  Bool Resize(Int count, const SourceLocation& location)
  {
    if (count > _capacity)
    {
      void* grown = SystemInterface::Realloc(_data, count * static_cast<Int>(sizeof(T)), location);
      if (!grown)
        return false;
      _data = static_cast<T*>(grown);
      for (Int i = _capacity; i < count; ++i)
        _data[i] = T{};
      _capacity = count;
    }
    _count = count;
    return true;
  }

  void Reset()
  {
    if (_data)
      SystemInterface::Free(_data);
    _data = nullptr;
    _count = _capacity = 0;
  }

  T* GetData() { return _data; }
  const T* GetData() const { return _data; }
  Int GetCount() const { return _count; }
  T& operator[](Int i) { return _data[i]; }
  const T& operator[](Int i) const { return _data[i]; }

private:
  T* _data = nullptr;
  Int _count = 0;
  Int _capacity = 0;
};

} // namespace yarbo
