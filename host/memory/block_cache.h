// Raw memory for the host allocator: per-thread caches of freed small blocks by size class, so
// that the many small allocations of text, sets and objects rarely reach malloc and free.
//
// A request is rounded up to its class (64, 128, ... 2048 bytes); larger requests pass through
// at their exact size. Sanitizer builds cache nothing, so that every use after free is caught.
#pragma once

#include <cstddef>

namespace yarbo::host {

// The bytes a block of `bytes` really gets: its class's size, or `bytes` above the classes.
std::size_t RawBlockBytes(std::size_t bytes);

// A block of `RawBlockBytes(bytes)` bytes, not zeroed; null when the system has none.
void* AcquireRawBlock(std::size_t bytes);

// Gives back a block that `AcquireRawBlock` (or `std::realloc` to `RawBlockBytes(bytes)`)
// gave, with the same `bytes`.
void ReleaseRawBlock(void* block, std::size_t bytes);

} // namespace yarbo::host
