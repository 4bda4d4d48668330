// Host objects as modules see them: a reference-counted block whose payload starts with
// `ObjectHeader`. The class object behind `_class` starts with `ClassHead`; everything else
// about classes and method tables is the host's (see `ClassInterface`).
#pragma once

#include <utility>

#include "yarbo/base.h"
#include "yarbo/id.h"
#include "yarbo/refcount.h"

namespace yarbo {

struct ClassHead
{
  Id _id;
  UInt _flags; // CLASSHEAD_HOST for classes the host built; 0 for a binary's static prototypes
};

inline constexpr UInt CLASSHEAD_HOST = 1;

struct alignas(16) ObjectHeader
{
  const ClassHead* _class;
  Int _reserved;
};

// Component data of the first component begins right after the header.
inline constexpr Int kFirstComponentOffset = sizeof(ObjectHeader);

// Destroys and frees `object` through the host when this was its last reference.
void ReleaseObject(const ObjectHeader* object);

// A strong reference to a host object (null allowed).
template <typename Header = ObjectHeader> class ObjectRefT
{
public:
  ObjectRefT() = default;
  static ObjectRefT Adopt(Header* object)
  {
    ObjectRefT r;
    r._object = object;
    return r;
  }
  static ObjectRefT Share(Header* object)
  {
    AddReference(object);
    return Adopt(object);
  }
  ObjectRefT(const ObjectRefT& other) : _object(other._object) { AddReference(_object); }
  ObjectRefT(ObjectRefT&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
  // Holding the same object already changes nothing; else the new reference is taken before
  // the old one is released.
  ObjectRefT& operator=(const ObjectRefT& other)
  {
    if (_object == other._object)
      return *this;
    ObjectRefT copy(other);
    std::swap(_object, copy._object);
    return *this;
  }
  ObjectRefT& operator=(ObjectRefT&& other) noexcept
  {
    ObjectRefT moved(std::move(other));
    std::swap(_object, moved._object);
    return *this;
  }
  ~ObjectRefT() { Reset(); }

  void Reset()
  {
    if (_object)
      ReleaseObject(std::exchange(_object, nullptr));
  }
  Header* Disown() { return std::exchange(_object, nullptr); }
  Header* Get() const { return _object; }
  Bool IsNull() const { return _object == nullptr; }
  explicit operator bool() const { return _object != nullptr; }

  // The component data at `offset` bytes into the object.
  template <typename T> T* GetComponent(Int offset = kFirstComponentOffset) const
  {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(_object) + offset);
  }

private:
  Header* _object = nullptr;
};

using ObjectRef = ObjectRefT<ObjectHeader>;

} // namespace yarbo
