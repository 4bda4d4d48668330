// CRC-32C (Castagnoli, reflected, initial value and final complement all ones; RFC 3720), the
// hash of the specification's bytes: "123456789" gives 0xE3069283, no bytes give 0.
//
// Two implementations with one result: the processor's `crc32` instruction (SSE4.2), and
// slicing by eight 256-entry tables. How the bytes are split into steps does not change the
// value, and no step reads past the last byte. The tables, `Crc32cSse42SingleStream` and the
// three streams align first: single bytes until the pointer is 4-byte aligned, one 4-byte step
// when needed to reach 8-byte alignment, 8-byte words, one 4-byte step, single bytes. The other
// inputs of `Crc32cSse42` take unaligned 8-byte words from the first byte on, then one 4-byte
// step and single bytes: fewer dependent steps for short inputs. The three streams (long
// inputs, on a processor with the carry-less multiply) run over three equal parts of the
// words, combined with a carry-less multiply, since one stream is bound by the instruction's
// latency.
//
//   UInt32 hash = Crc32c(bytes, count, supportsSse42);
#pragma once

#include "yarbo/base.h"

namespace yarbo {

UInt32 Crc32cPortable(const void* data, Int size);
// One instruction stream only.
UInt32 Crc32cSse42SingleStream(const void* data, Int size);
// Three streams for long inputs (from `kCrc32cThreeStreamMinimum` bytes, when the processor
// also has the carry-less multiply), else one.
UInt32 Crc32cSse42(const void* data, Int size);

inline constexpr Int kCrc32cThreeStreamMinimum = 256;

// The CRC-32C of `size` bytes at `data`, on the instruction when `useSse42` (the caller has
// made sure the processor has it), else on the tables.
inline UInt32 Crc32c(const void* data, Int size, Bool useSse42)
{
  return useSse42 ? Crc32cSse42(data, size) : Crc32cPortable(data, size);
}

} // namespace yarbo
