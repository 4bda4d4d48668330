#include "kd_crc32c.h"

#include <algorithm>
#include <array>
#include <cpuid.h>
#include <cstdint>
#include <cstring>
#include <nmmintrin.h>
#include <wmmintrin.h>

namespace yarbo {
namespace {

// The reflected Castagnoli polynomial.
constexpr UInt32 kPolynomial = 0x82F63B78u;

using Tables = std::array<std::array<UInt32, 256>, 8>;

constexpr Tables MakeTables()
{
  Tables t{};
  for (UInt32 i = 0; i < 256; ++i)
  {
    UInt32 crc = i;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1) ? kPolynomial : 0);
    t[0][i] = crc;
  }
  for (int k = 1; k < 8; ++k)
    for (UInt32 i = 0; i < 256; ++i)
      t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
  return t;
}

constexpr Tables kTables = MakeTables();

UInt32 Load32(const UChar* p)
{
  UInt32 v;
  std::memcpy(&v, p, 4);
  return v;
}

UInt Load64(const UChar* p)
{
  UInt v;
  std::memcpy(&v, p, 8);
  return v;
}

// The shared split: `Byte`, `Word32` and `Words64` advance the register over their bytes.
// Inlined into each caller, so that the instruction steps compile with the caller's target.
template <typename Steps> [[gnu::always_inline]] inline UInt32 Run(const void* data, Int size)
{
  UInt32 crc = 0xffffffffu;
  if (size <= 0)
    return 0;
  const auto* p = static_cast<const UChar*>(data);
  const UChar* const end = p + size;
  while (p < end && (reinterpret_cast<std::uintptr_t>(p) & 3) != 0)
    crc = Steps::Byte(crc, *p++);
  if (end - p >= 4 && (reinterpret_cast<std::uintptr_t>(p) & 7) != 0)
  {
    crc = Steps::Word32(crc, Load32(p));
    p += 4;
  }
  const Int words = (end - p) / 8;
  crc = Steps::Words64(crc, p, words);
  p += words * 8;
  if (end - p >= 4)
  {
    crc = Steps::Word32(crc, Load32(p));
    p += 4;
  }
  while (p < end)
    crc = Steps::Byte(crc, *p++);
  return ~crc;
}

struct TableSteps
{
  static UInt32 Byte(UInt32 crc, UChar b) { return (crc >> 8) ^ kTables[0][(crc ^ b) & 0xff]; }
  static UInt32 Word32(UInt32 crc, UInt32 w)
  {
    crc ^= w;
    return kTables[3][crc & 0xff] ^ kTables[2][(crc >> 8) & 0xff] ^ kTables[1][(crc >> 16) & 0xff] ^
           kTables[0][crc >> 24];
  }
  static UInt32 Words64(UInt32 crc, const UChar* p, Int words)
  {
    for (Int i = 0; i < words; ++i, p += 8)
    {
      const UInt32 low = Load32(p) ^ crc;
      const UInt32 high = Load32(p + 4);
      crc = kTables[7][low & 0xff] ^ kTables[6][(low >> 8) & 0xff] ^ kTables[5][(low >> 16) & 0xff] ^
            kTables[4][low >> 24] ^ kTables[3][high & 0xff] ^ kTables[2][(high >> 8) & 0xff] ^
            kTables[1][(high >> 16) & 0xff] ^ kTables[0][high >> 24];
    }
    return crc;
  }
};

#define YARBO_SSE42 __attribute__((target("sse4.2")))
#define YARBO_SSE42_CLMUL __attribute__((target("sse4.2,pclmul")))

struct InstructionSteps
{
  YARBO_SSE42 static UInt32 Byte(UInt32 crc, UChar b) { return _mm_crc32_u8(crc, b); }
  YARBO_SSE42 static UInt32 Word32(UInt32 crc, UInt32 w) { return _mm_crc32_u32(crc, w); }
  YARBO_SSE42 static UInt32 Words64(UInt32 crc, const UChar* p, Int words)
  {
    UInt c = crc;
    for (Int i = 0; i < words; ++i, p += 8)
      c = _mm_crc32_u64(c, Load64(p));
    return static_cast<UInt32>(c);
  }
};

// ---- Three streams ---------------------------------------------------------------------------
// A register value r stands for the polynomial r(x) (bit i the coefficient of x^(31-i)). Moving
// a register over n zero bytes multiplies it by x^(8n) mod P. With K = x^(8n-33) mod P,
// crc32q(0, clmul(r, K)) = r(x) K(x) x^33 = r(x) x^(8n) mod P: one multiply and one reduction.
// Each stream covers a multiple of kStreamStep bytes, at most kMaxStreamBytes.
constexpr Int kStreamStep = 64;
constexpr Int kMaxStreamBytes = 16384;
constexpr Int kShiftCount = kMaxStreamBytes / kStreamStep;

constexpr UInt32 TimesX(UInt32 r)
{
  return (r >> 1) ^ ((r & 1) ? kPolynomial : 0);
}

struct ShiftConstants
{
  // [i]: for streams of (i + 1) * kStreamStep bytes n, x^(8n-33) and x^(16n-33) mod P.
  std::array<UInt32, kShiftCount> _once;
  std::array<UInt32, kShiftCount> _twice;
};

// a(x) b(x) mod P: the terms x^i of a, from bit 31 (x^0) down, each add x^i b(x).
constexpr UInt32 MultiplyMod(UInt32 a, UInt32 b)
{
  UInt32 product = 0;
  for (int i = 0; i < 32; ++i, b = TimesX(b))
    if (a & (0x80000000u >> i))
      product ^= b;
  return product;
}

constexpr UInt32 PowerOfX(Int exponent)
{
  UInt32 r = 0x80000000u; // x^0
  for (Int e = 0; e < exponent; ++e)
    r = TimesX(r);
  return r;
}

constexpr ShiftConstants MakeShiftConstants()
{
  ShiftConstants s{};
  const UInt32 step = PowerOfX(8 * kStreamStep);
  const UInt32 doubleStep = MultiplyMod(step, step);
  UInt32 once = PowerOfX(8 * kStreamStep - 33);
  UInt32 twice = MultiplyMod(once, step);
  for (Int i = 0; i < kShiftCount; ++i)
  {
    s._once[i] = once;
    s._twice[i] = twice;
    once = MultiplyMod(once, step);
    twice = MultiplyMod(twice, doubleStep);
  }
  return s;
}

constexpr ShiftConstants kShifts = MakeShiftConstants();

YARBO_SSE42_CLMUL inline UInt Shift(UInt r, UInt32 k)
{
  const __m128i product =
    _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(r)), _mm_cvtsi32_si128(static_cast<int>(k)), 0);
  return _mm_crc32_u64(0, static_cast<UInt>(_mm_cvtsi128_si64(product)));
}

struct ThreeStreamSteps : InstructionSteps
{
  YARBO_SSE42_CLMUL static UInt32 Words64(UInt32 crc, const UChar* p, Int words)
  {
    UInt c = crc;
    for (;;)
    {
      const Int streamWords = std::min<Int>(words / 3 / (kStreamStep / 8) * (kStreamStep / 8), kMaxStreamBytes / 8);
      if (streamWords == 0)
        break;
      const UChar* b = p + streamWords * 8;
      const UChar* d = b + streamWords * 8;
      UInt cb = 0, cd = 0;
      for (Int i = 0; i < streamWords; ++i)
      {
        c = _mm_crc32_u64(c, Load64(p + 8 * i));
        cb = _mm_crc32_u64(cb, Load64(b + 8 * i));
        cd = _mm_crc32_u64(cd, Load64(d + 8 * i));
      }
      const Int index = streamWords * 8 / kStreamStep - 1;
      c = Shift(c, kShifts._twice[index]) ^ Shift(cb, kShifts._once[index]) ^ cd;
      p += 3 * streamWords * 8;
      words -= 3 * streamWords;
    }
    return InstructionSteps::Words64(static_cast<UInt32>(c), p, words);
  }
};

Bool ProcessorHasCarrylessMultiply()
{
  static const Bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0;
  }();
  return has;
}

} // namespace

UInt32 Crc32cPortable(const void* data, Int size)
{
  return Run<TableSteps>(data, size);
}

YARBO_SSE42 UInt32 Crc32cSse42SingleStream(const void* data, Int size)
{
  return Run<InstructionSteps>(data, size);
}

YARBO_SSE42_CLMUL static UInt32 Crc32cThreeStreams(const void* data, Int size)
{
  return Run<ThreeStreamSteps>(data, size);
}

YARBO_SSE42 UInt32 Crc32cSse42(const void* data, Int size)
{
  if (size >= kCrc32cThreeStreamMinimum && ProcessorHasCarrylessMultiply())
    return Crc32cThreeStreams(data, size);
  // Short inputs: unaligned words from the first byte on. The register takes the bytes in the
  // same order whatever the steps, so the value is that of the aligned split, in fewer
  // dependent steps (a hash of 24 bytes takes about a fifth less time).
  if (size <= 0)
    return 0;
  const auto* p = static_cast<const UChar*>(data);
  UInt c = 0xffffffffu;
  for (; size >= 8; size -= 8, p += 8)
    c = _mm_crc32_u64(c, Load64(p));
  UInt32 crc = static_cast<UInt32>(c);
  if (size >= 4)
  {
    crc = _mm_crc32_u32(crc, Load32(p));
    p += 4;
    size -= 4;
  }
  for (; size > 0; --size)
    crc = _mm_crc32_u8(crc, *p++);
  return ~crc;
}

} // namespace yarbo
