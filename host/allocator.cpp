/*
 * Hands out zeroed blocks, each behind a hidden prefix, keeps the live ones in a circular list so
 * that leaks can be counted and reported, and fails chosen requests for tests. An allocation
 * passes the size check, then the fault decision, then the C heap. One mutex guards the list, the
 * fault settings and the counters; it is not recursive, so the helpers expect it held and the
 * public functions take it once. A payload leads back to its prefix by one step, which holds only
 * for pointers handed out here.
 */
#include "host/allocator.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "yarbo/diagnostics.h"
#include "yarbo/refcount.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {
namespace {

// The prefix in front of every payload; `_count` is the count word right before the payload.
struct alignas(16) BlockPrefix
{
  BlockPrefix* _prev;
  BlockPrefix* _next;
  const char* _file;
  // Payload bytes as requested, without the prefix.
  Int _size;
  Int32 _line;
  UInt32 _magic;
  Int _count;
};
// A prefix that is a multiple of 16 bytes long keeps the payload aligned to 16 whenever the heap
// block is.
static_assert(sizeof(BlockPrefix) % 16 == 0);
static_assert(offsetof(BlockPrefix, _count) + sizeof(Int) == sizeof(BlockPrefix));

constexpr UInt32 kLiveMagic = 0x594b4c42; // "BLKY"
// Larger requests fail at once, so that the prefix never overflows the size.
constexpr Int kMaximumBlockSize = Int(1) << 48;

std::mutex g_mutex;
// The list head points to itself when the list is empty, so linking and unlinking need no null
// checks.
BlockPrefix g_live = {&g_live, &g_live, nullptr, 0, 0, 0, 0};
Int g_liveCount = 0;
AllocatorFaults g_faults;
Int g_attempts = 0;
Int g_failures = 0;

BlockPrefix* PrefixOf(void* payload)
{
  return reinterpret_cast<BlockPrefix*>(payload) - 1;
}

// Under the mutex: counts the attempt and decides whether it fails.
Bool ShouldFail(const SourceLocation& location)
{
  // Counted before the comparison, so a `_failNth` of 1 hits the first attempt after the faults
  // were set; zero turns either numeric rule off.
  const Int n = ++g_attempts;
  Bool fail =
    (g_faults._failNth > 0 && n == g_faults._failNth) || (g_faults._failFromNth > 0 && n >= g_faults._failFromNth);
  // The file name must match in full; a `_failLine` of 0 matches every line of that file.
  if (!fail && g_faults._failFile && location._file && std::strcmp(g_faults._failFile, location._file) == 0)
    fail = g_faults._failLine == 0 || g_faults._failLine == location._line;
  if (fail)
    ++g_failures;
  return fail;
}

void Link(BlockPrefix* p)
{
  p->_next = g_live._next;
  p->_prev = &g_live;
  g_live._next->_prev = p;
  g_live._next = p;
  ++g_liveCount;
}

void Unlink(BlockPrefix* p)
{
  p->_prev->_next = p->_next;
  p->_next->_prev = p->_prev;
  --g_liveCount;
}

} // namespace

void* HostAlloc(Int size, const SourceLocation& location)
{
  if (size < 0 || size > kMaximumBlockSize)
    return nullptr;
  std::lock_guard lock(g_mutex);
  if (ShouldFail(location))
    return nullptr;
  auto* p = static_cast<BlockPrefix*>(std::calloc(1, sizeof(BlockPrefix) + static_cast<size_t>(size)));
  if (!p)
    return nullptr;
  // Only the pointer is kept, so the file name must outlive the block.
  p->_file = location._file;
  p->_line = location._line;
  p->_size = size;
  p->_magic = kLiveMagic;
  p->_count = kCountUnit;
  Link(p);
  return p + 1;
}

void* HostRealloc(void* block, Int size, const SourceLocation& location)
{
  // Delegates before the mutex is taken, because `HostAlloc` locks it itself.
  if (!block)
    return HostAlloc(size, location);
  if (size < 0 || size > kMaximumBlockSize)
    return nullptr;
  std::lock_guard lock(g_mutex);
  BlockPrefix* old = PrefixOf(block);
  if (old->_magic != kLiveMagic)
  {
    YARBO_STOP();
    return nullptr;
  }
  if (ShouldFail(location))
    return nullptr;
  // Taken out of the list first, since `realloc` may move the block and leave its neighbours
  // pointing at the old place. On failure the old block is still valid and is linked again.
  Unlink(old);
  const Int oldSize = old->_size;
  auto* p = static_cast<BlockPrefix*>(std::realloc(old, sizeof(BlockPrefix) + static_cast<size_t>(size)));
  if (!p)
  {
    Link(old);
    return nullptr;
  }
  // `realloc` leaves added bytes undefined, so they are cleared here: growing from 10 to 24 bytes
  // zeroes bytes 10 to 23.
  if (size > oldSize)
    std::memset(reinterpret_cast<char*>(p + 1) + oldSize, 0, static_cast<size_t>(size - oldSize));
  p->_size = size;
  Link(p);
  return p + 1;
}

void HostFree(void* block)
{
  if (!block)
    return;
  BlockPrefix* p = PrefixOf(block);
  {
    std::lock_guard lock(g_mutex);
    if (p->_magic != kLiveMagic)
    {
      YARBO_STOP();
      return;
    }
    p->_magic = 0;
    // Leaves the list before the memory goes back to the heap, so that a report cannot walk into
    // it.
    Unlink(p);
  }
  std::free(p);
}

void HostFreeWithDestructor(void* block, void (*destructor)(void*))
{
  if (!block)
    return;
  // Runs without the mutex, so a destructor may free further blocks.
  if (destructor)
    destructor(block);
  HostFree(block);
}

void SetAllocatorFaults(const AllocatorFaults& faults)
{
  std::lock_guard lock(g_mutex);
  g_faults = faults;
  // The counters restart with the new settings, so fault numbers count from this call.
  g_attempts = 0;
  g_failures = 0;
}

void ClearAllocatorFaults()
{
  SetAllocatorFaults(AllocatorFaults{});
}

Int GetAllocationCount()
{
  std::lock_guard lock(g_mutex);
  return g_attempts;
}

Int GetFailedAllocationCount()
{
  std::lock_guard lock(g_mutex);
  return g_failures;
}

Int GetLiveBlockCount()
{
  std::lock_guard lock(g_mutex);
  return g_liveCount;
}

Int ReportLiveBlocks()
{
  std::lock_guard lock(g_mutex);
  // Newest blocks come first, as `Link` inserts at the head. The mutex stays held, so the output
  // path must not call this allocator.
  for (BlockPrefix* p = g_live._next; p != &g_live; p = p->_next)
  {
    char line[512];
    std::snprintf(line, sizeof(line), "live block %s(%d) %lld bytes", p->_file ? p->_file : "?", p->_line,
                  static_cast<long long>(p->_size));
    DiagnosticOutput(OUTPUT_WARNING, line, 0, nullptr);
  }
  return g_liveCount;
}

} // namespace yarbo::host
