#include "host/memory/allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "host/memory/block_cache.h"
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
  Int _size;
  Int32 _line;
  UInt32 _magic;
  Int _count;
};
static_assert(sizeof(BlockPrefix) % 16 == 0);
static_assert(offsetof(BlockPrefix, _count) + sizeof(Int) == sizeof(BlockPrefix));

// A live block is on the list of live blocks (tracked) or not; a freed block has magic 0.
constexpr UInt32 kTrackedMagic = 0x594b4c42;   // "BLKY"
constexpr UInt32 kUntrackedMagic = 0x594b4c55; // "ULKY"
// Larger requests fail at once, so that the prefix never overflows the size.
constexpr Int kMaximumBlockSize = Int(1) << 48;

// The fast path takes no lock and no read-modify-write: live blocks are counted per thread and
// summed on demand, attempts are counted only while faults are set, and only tracked blocks (the
// list of live blocks) and fault decisions lock.
std::mutex g_mutex;
BlockPrefix g_live = {&g_live, &g_live, nullptr, 0, 0, 0, 0};
std::atomic<Bool> g_tracking{true};
std::atomic<Bool> g_faultsActive{false};
AllocatorFaults g_faults;
std::atomic<Int> g_attempts{0};
std::atomic<Int> g_failures{0};

// One counter per thread that ever allocated or freed; only its thread writes it. A block freed
// on another thread than the one that made it leaves the two counters off by one each way; the
// sum is what counts. Counters are never freed, so the sum stays right after threads end.
struct alignas(64) LiveCounter
{
  std::atomic<Int> _count{0};
  LiveCounter* _next = nullptr;
};
std::atomic<LiveCounter*> g_counters{nullptr};
__attribute__((tls_model("initial-exec"))) thread_local LiveCounter* t_counter = nullptr;

void AddLive(Int delta)
{
  LiveCounter* c = t_counter;
  if (!c)
  {
    c = t_counter = new LiveCounter;
    c->_next = g_counters.load();
    while (!g_counters.compare_exchange_weak(c->_next, c))
    {}
  }
  c->_count.store(c->_count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

Int SumLive()
{
  Int sum = 0;
  for (const LiveCounter* c = g_counters.load(); c; c = c->_next)
    sum += c->_count.load(std::memory_order_relaxed);
  return sum;
}

BlockPrefix* PrefixOf(void* payload)
{
  return reinterpret_cast<BlockPrefix*>(payload) - 1;
}

Bool IsLive(const BlockPrefix* p)
{
  return p->_magic == kTrackedMagic || p->_magic == kUntrackedMagic;
}

// Counts the attempt and decides whether it fails.
Bool ShouldFail(const SourceLocation& location)
{
  if (!g_faultsActive.load(std::memory_order_acquire))
    return false;
  std::lock_guard lock(g_mutex);
  const Int n = ++g_attempts;
  Bool fail =
    (g_faults._failNth > 0 && n == g_faults._failNth) || (g_faults._failFromNth > 0 && n >= g_faults._failFromNth);
  if (!fail && g_faults._failFile && location._file && std::strcmp(g_faults._failFile, location._file) == 0)
    fail = g_faults._failLine == 0 || g_faults._failLine == location._line;
  if (fail)
    g_failures.fetch_add(1, std::memory_order_relaxed);
  return fail;
}

// Puts a new or moved block on the live list when it is tracked.
void Link(BlockPrefix* p)
{
  if (p->_magic != kTrackedMagic)
    return;
  std::lock_guard lock(g_mutex);
  p->_next = g_live._next;
  p->_prev = &g_live;
  g_live._next->_prev = p;
  g_live._next = p;
}

void Unlink(BlockPrefix* p)
{
  if (p->_magic != kTrackedMagic)
    return;
  std::lock_guard lock(g_mutex);
  p->_prev->_next = p->_next;
  p->_next->_prev = p->_prev;
}

} // namespace

void* HostAlloc(Int size, const SourceLocation& location)
{
  if (size < 0 || size > kMaximumBlockSize)
    return nullptr;
  if (ShouldFail(location))
    return nullptr;
  const size_t bytes = sizeof(BlockPrefix) + static_cast<size_t>(size);
  auto* p = static_cast<BlockPrefix*>(AcquireRawBlock(bytes));
  if (!p)
    return nullptr;
  std::memset(p, 0, bytes);
  p->_file = location._file;
  p->_line = location._line;
  p->_size = size;
  p->_magic = g_tracking.load(std::memory_order_relaxed) ? kTrackedMagic : kUntrackedMagic;
  p->_count = kCountUnit;
  Link(p);
  AddLive(1);
  return p + 1;
}

void* HostRealloc(void* block, Int size, const SourceLocation& location)
{
  if (!block)
    return HostAlloc(size, location);
  if (size < 0 || size > kMaximumBlockSize)
    return nullptr;
  BlockPrefix* old = PrefixOf(block);
  if (!IsLive(old))
  {
    YARBO_STOP();
    return nullptr;
  }
  if (ShouldFail(location))
    return nullptr;
  // Off the list while realloc may move it; back on whether or not it moved.
  Unlink(old);
  const Int oldSize = old->_size;
  auto* p =
    static_cast<BlockPrefix*>(std::realloc(old, RawBlockBytes(sizeof(BlockPrefix) + static_cast<size_t>(size))));
  if (!p)
  {
    Link(old);
    return nullptr;
  }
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
  if (!IsLive(p))
  {
    YARBO_STOP();
    return;
  }
  Unlink(p);
  p->_magic = 0;
  AddLive(-1);
  ReleaseRawBlock(p, sizeof(BlockPrefix) + static_cast<size_t>(p->_size));
}

void HostFreeWithDestructor(void* block, void (*destructor)(void*))
{
  if (!block)
    return;
  if (destructor)
    destructor(block);
  HostFree(block);
}

void SetAllocatorFaults(const AllocatorFaults& faults)
{
  std::lock_guard lock(g_mutex);
  g_faults = faults;
  g_attempts = 0;
  g_failures = 0;
  g_faultsActive.store(true, std::memory_order_release);
}

void ClearAllocatorFaults()
{
  std::lock_guard lock(g_mutex);
  g_faults = AllocatorFaults{};
  g_faultsActive.store(false, std::memory_order_release);
}

void SetLiveBlockTracking(Bool tracking)
{
  g_tracking = tracking;
}

Int GetAllocationCount()
{
  return g_attempts.load();
}

Int GetFailedAllocationCount()
{
  return g_failures.load();
}

Int GetLiveBlockCount()
{
  return SumLive();
}

} // namespace yarbo::host
