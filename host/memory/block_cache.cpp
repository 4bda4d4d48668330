/*
 * Keeps freed small blocks on per-thread lists, one per power-of-two size class, and serves
 * requests from them before turning to malloc. Acquire and release each work out the class from
 * the byte count they are given, so a release must pass a count of the block's own class. A list
 * belongs to one thread and needs no lock; a block released on another thread joins that thread's
 * list.
 */
#include "host/memory/block_cache.h"

#include <cstdlib>
#include <utility>

namespace yarbo::host {
namespace {

constexpr std::size_t kSmallestClass = 64;
constexpr int kClassCount = 6; // 64 ... 2048 bytes
constexpr std::size_t kLargestClass = kSmallestClass << (kClassCount - 1);
constexpr int kBlocksPerClass = 64;

#if defined(YARBO_SANITIZED)
constexpr bool kCaching = false;
#else
constexpr bool kCaching = true;
#endif

int ClassOf(std::size_t bytes)
{
  int c = 0;
  // 64 bytes give class 0, 65 give 1 and 2048 give 5. Callers keep larger sizes out, as their
  // class would index past the arrays.
  for (std::size_t size = kSmallestClass; size < bytes; size <<= 1)
    ++c;
  return c;
}

struct FreeBlock
{
  // The link lies in the freed block's own first bytes, so caching needs no extra memory.
  FreeBlock* _next;
};

// The thread's cached blocks. After its destruction at thread exit, blocks go straight back.
struct ThreadCache
{
  FreeBlock* _heads[kClassCount] = {};
  int _counts[kClassCount] = {};
  bool _closed = false;

  ~ThreadCache()
  {
    for (FreeBlock*& head : _heads)
      while (head)
        std::free(std::exchange(head, head->_next));
    _closed = true;
  }
};

// The host runtime is linked into executables only, so its thread-locals take the fast model.
__attribute__((tls_model("initial-exec"))) thread_local ThreadCache t_cache;

} // namespace

std::size_t RawBlockBytes(std::size_t bytes)
{
  if (bytes > kLargestClass)
    return bytes;
  return kSmallestClass << ClassOf(bytes);
}

void* AcquireRawBlock(std::size_t bytes)
{
  if (kCaching && bytes <= kLargestClass && !t_cache._closed)
  {
    const int c = ClassOf(bytes);
    if (FreeBlock* block = t_cache._heads[c])
    {
      t_cache._heads[c] = block->_next;
      --t_cache._counts[c];
      return block;
    }
  }
  // Allocates the full class size, so the block can later serve any request of its class.
  return std::malloc(RawBlockBytes(bytes));
}

void ReleaseRawBlock(void* block, std::size_t bytes)
{
  if (kCaching && bytes <= kLargestClass && !t_cache._closed)
  {
    const int c = ClassOf(bytes);
    if (t_cache._counts[c] < kBlocksPerClass)
    {
      auto* free = static_cast<FreeBlock*>(block);
      free->_next = t_cache._heads[c];
      t_cache._heads[c] = free;
      ++t_cache._counts[c];
      return;
    }
  }
  std::free(block);
}

} // namespace yarbo::host
