// The host's cached constant strings: one permanent block per distinct text, found again from
// the caller's literal without a lock.
//
// A direct-mapped front table, indexed by the literal's address and length, points at entries
// of the authoritative map, which is keyed by the bytes themselves. A front entry is used only
// when its bytes equal the caller's, so a reused address (a module unloaded and another loaded
// in its place, or a buffer that was not a literal) can never give stale text. Entries and
// their blocks are never freed: cached constants live until the process ends, whatever module
// asked for them, and their permanent count keeps references from writing to them.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "host/text/short_bytes.h"
#include "host/text/text.h"
#include "host/text/text_block.h"
#include "host/text/utf8.h"

namespace yarbo::host {
namespace {

// The literal's bytes beside the permanent text made of them, in one block, so that a lookup
// reads one entry.
template <typename Char> struct CacheEntry
{
  Int _length;
  TextData<Char>* _text;
  char _bytes[1];

  std::string_view GetBytes() const { return std::string_view(_bytes, static_cast<std::size_t>(_length)); }
};

// A permanent block outside the counted allocator, so that tests counting live blocks and
// injected faults never see it.
template <typename Char> TextData<Char>* NewPermanentText(Int length)
{
  void* raw = std::calloc(1, 16 + static_cast<std::size_t>(TextBlockBytes<Char>(length)));
  if (!raw)
    return nullptr;
  *reinterpret_cast<Int*>(static_cast<char*>(raw) + 8) = kPermanentCount;
  auto* text = reinterpret_cast<TextData<Char>*>(static_cast<char*>(raw) + 16);
  text->_length = text->_capacity = length;
  return text;
}

void FillText(CStringData* text, const char* chars, Int length)
{
  std::memcpy(text->_chars, chars, static_cast<std::size_t>(length));
}

void FillText(StringData* text, const char* chars, Int length)
{
  DecodeUtf8(chars, length, text->_chars);
}

Int CharCount(char, const char*, Int length)
{
  return length;
}

Int CharCount(char32_t, const char* chars, Int length)
{
  return DecodeUtf8(chars, length, nullptr);
}

template <typename Char> CacheEntry<Char>* NewEntry(const char* chars, Int length)
{
  auto* entry = static_cast<CacheEntry<Char>*>(
    std::calloc(1, offsetof(CacheEntry<Char>, _bytes) + static_cast<std::size_t>(length) + 1));
  TextData<Char>* text = entry ? NewPermanentText<Char>(CharCount(Char(), chars, length)) : nullptr;
  if (!text)
  {
    std::free(entry);
    return nullptr;
  }
  FillText(text, chars, length);
  std::memcpy(entry->_bytes, chars, static_cast<std::size_t>(length));
  entry->_length = length;
  entry->_text = text;
  return entry;
}

std::size_t FrontSlotOf(const char* chars, Int length, int bits)
{
  const UInt key = reinterpret_cast<UInt>(chars) ^ (static_cast<UInt>(length) << 48);
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

template <typename Char> Bool Matches(const CacheEntry<Char>& entry, const char* chars, Int length)
{
  return entry._length == length && SameBytes(entry._bytes, chars, static_cast<std::size_t>(length));
}

// The authoritative map behind the front table; never destroyed, so that blocks handed out stay
// valid through every static destructor.
template <typename Char> class EntryMap
{
public:
  static EntryMap& Get()
  {
    static EntryMap* map = new EntryMap();
    return *map;
  }

  CacheEntry<Char>* FindOrAdd(const char* chars, Int length)
  {
    std::lock_guard lock(_mutex);
    if (auto it = _entries.find(std::string_view(chars, static_cast<std::size_t>(length))); it != _entries.end())
      return it->second;
    CacheEntry<Char>* entry = NewEntry<Char>(chars, length);
    if (entry)
      _entries.emplace(entry->GetBytes(), entry);
    return entry;
  }

private:
  std::mutex _mutex;
  std::unordered_map<std::string_view, CacheEntry<Char>*> _entries;
};

// The front table: zero-initialised before any code runs, read without a lock.
constexpr int kFrontBits = 12;
template <typename Char> constinit std::atomic<CacheEntry<Char>*> g_front[std::size_t(1) << kFrontBits] = {};

template <typename Char>
[[gnu::noinline]] TextData<Char>* FindSlowly(const char* chars, Int length, std::atomic<CacheEntry<Char>*>& slot)
{
  CacheEntry<Char>* entry = EntryMap<Char>::Get().FindOrAdd(chars, length);
  if (!entry)
    return nullptr;
  slot.store(entry, std::memory_order_release);
  return entry->_text;
}

// The permanent text of `chars`, or null when the host is out of memory.
template <typename Char> TextData<Char>* FindConstant(const char* chars, Int length)
{
  std::atomic<CacheEntry<Char>*>& slot = g_front<Char>[FrontSlotOf(chars, length, kFrontBits)];
  const CacheEntry<Char>* entry = slot.load(std::memory_order_acquire);
  if (entry && Matches(*entry, chars, length))
    return entry->_text;
  return FindSlowly(chars, length, slot);
}

template <typename Char> TextRef<Char> CachedConstant(const char* chars, Int length)
{
  if (length < 0 || (!chars && length > 0))
    return TextRef<Char>();
  // Permanent blocks need no counted reference.
  return TextRef<Char>::Adopt(FindConstant<Char>(chars ? chars : "", length));
}

} // namespace

CString GetAndCacheConstCString(const char* chars, Int length)
{
  return CachedConstant<char>(chars, length);
}

String GetAndCacheConstString(const char* chars, Int length)
{
  return CachedConstant<char32_t>(chars, length);
}

} // namespace yarbo::host
