// The record of the stand-in NVTX library, and the test's view of it: the test opens the
// stand-in itself (the back end's later load of the same file gives the same library), so that
// the record stays readable after the back end let go of it.
#pragma once

#include <cstdint>

#define NVTX_STAND_IN_EXPORT __attribute__((visibility("default")))

// One call: 'N' nvtxNameOsThreadA (thread id and name), 'P' nvtxRangePushA (message), 'O'
// nvtxRangePop. `_depth` is the caller's count of open ranges before the call; after a pop, -1
// when none was open.
struct NvtxStandInCall
{
  char _kind;
  std::uint32_t _callerThread;
  std::uint32_t _threadId;
  int _depth;
  char _text[64];
};

#ifndef NVTX_STAND_IN_LIBRARY_ONLY
#include <dlfcn.h>
#include <string>
#include <vector>

class NvtxStandIn
{
public:
  explicit NvtxStandIn(const std::string& folder, const char* file = "libnvToolsExt.so.1")
    : _path(folder + "/" + file), _handle(dlopen(_path.c_str(), RTLD_NOW | RTLD_LOCAL))
  {
    if (!_handle)
      return;
    _count = reinterpret_cast<int (*)()>(dlsym(_handle, "nvtxStandInCallCount"));
    _copy = reinterpret_cast<void (*)(NvtxStandInCall*, int)>(dlsym(_handle, "nvtxStandInCopyCalls"));
    _clear = reinterpret_cast<void (*)()>(dlsym(_handle, "nvtxStandInClear"));
  }
  ~NvtxStandIn()
  {
    if (_handle)
      dlclose(_handle);
  }
  NvtxStandIn(const NvtxStandIn&) = delete;
  NvtxStandIn& operator=(const NvtxStandIn&) = delete;

  bool IsOpen() const { return _handle && _count && _copy && _clear; }
  const std::string& GetPath() const { return _path; }
  std::vector<NvtxStandInCall> Calls() const
  {
    std::vector<NvtxStandInCall> calls(static_cast<std::size_t>(_count()));
    _copy(calls.data(), static_cast<int>(calls.size()));
    return calls;
  }
  void Clear() const { _clear(); }

private:
  std::string _path;
  void* _handle = nullptr;
  int (*_count)() = nullptr;
  void (*_copy)(NvtxStandInCall*, int) = nullptr;
  void (*_clear)() = nullptr;
};
#endif
