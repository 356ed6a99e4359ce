#include "PixelQuantisation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Beyond this a value saturates anyway; clamping first keeps the integer
// conversion in range, and the rounding of every value inside it unchanged.
constexpr float kLargest = 1 << 24;

std::uint8_t quantised(float value, float scale, std::int32_t zeroPoint, bool isSigned) {
  float q = std::nearbyint(std::clamp(value / scale, -kLargest, kLargest)) + float(zeroPoint);
  return isSigned ? std::uint8_t(std::int8_t(std::clamp(q, -128.0f, 127.0f))) : std::uint8_t(std::clamp(q, 0.0f, 255.0f));
}

}  // namespace

namespace {

constexpr std::size_t kBlock = 16;

#if defined(__SSE2__)

// Writes one block of pixels from each channel's 16 bytes in `block`.
inline void interleave(const std::uint8_t* block, std::uint8_t* to, std::size_t channels, bool anotherPixelFollows) {
  if (channels == 3 && anotherPixelFollows) {
    // Three bytes of each pixel in a 32-bit word, written four bytes at a
    // time: the next pixel's store overwrites the spare byte, and a later
    // pixel of the picture always follows.
    const __m128i zero = _mm_setzero_si128();
    const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
    const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(block + kBlock));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(block + 2 * kBlock));
    const __m128i rgLow = _mm_unpacklo_epi8(r, g), rgHigh = _mm_unpackhi_epi8(r, g);
    const __m128i bLow = _mm_unpacklo_epi8(b, zero), bHigh = _mm_unpackhi_epi8(b, zero);
    alignas(16) std::uint32_t words[kBlock];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), _mm_unpacklo_epi16(rgLow, bLow));
    _mm_store_si128(reinterpret_cast<__m128i*>(words + 4), _mm_unpackhi_epi16(rgLow, bLow));
    _mm_store_si128(reinterpret_cast<__m128i*>(words + 8), _mm_unpacklo_epi16(rgHigh, bHigh));
    _mm_store_si128(reinterpret_cast<__m128i*>(words + 12), _mm_unpackhi_epi16(rgHigh, bHigh));
    for (std::size_t p = 0; p < kBlock; ++p) std::memcpy(to + 3 * p, words + p, 4);
    return;
  }
  for (std::size_t p = 0; p < kBlock; ++p) {
    for (std::size_t c = 0; c < channels; ++c) to[p * channels + c] = block[c * kBlock + p];
  }
}

// Sixteen pixels at a time: each channel's values are divided, rounded by
// the conversion (half to even, the default mode), offset and packed with
// saturation, then interleaved into pixels. Returns the pixels done.
std::size_t quantiseBlocks(const float* planes, std::uint8_t* pixels, std::size_t channels, std::size_t pixelCount,
                           float scale, std::int32_t zeroPoint, bool isSigned) {
  const __m128 divisor = _mm_set1_ps(scale), low = _mm_set1_ps(-kLargest), high = _mm_set1_ps(kLargest);
  const __m128i offset = _mm_set1_epi32(zeroPoint);
  alignas(16) std::uint8_t block[kBlock * 4];
  std::size_t first = 0;
  for (; first + kBlock <= pixelCount; first += kBlock) {
    for (std::size_t c = 0; c < channels; ++c) {
      const float* from = planes + c * pixelCount + first;
      __m128i q[4];
      for (int part = 0; part < 4; ++part) {
        __m128 v = _mm_div_ps(_mm_loadu_ps(from + 4 * part), divisor);
        q[part] = _mm_add_epi32(_mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, low), high)), offset);
      }
      __m128i words0 = _mm_packs_epi32(q[0], q[1]), words1 = _mm_packs_epi32(q[2], q[3]);
      __m128i bytes = isSigned ? _mm_packs_epi16(words0, words1) : _mm_packus_epi16(words0, words1);
      _mm_store_si128(reinterpret_cast<__m128i*>(block + c * kBlock), bytes);
    }
    interleave(block, pixels + first * channels, channels, first + kBlock < pixelCount);
  }
  return first;
}

#endif

#if defined(__x86_64__)

// GCC 12's own AVX-512 headers start some conversions from an undefined
// register, which -Wmaybe-uninitialized takes for a fault of the caller.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The same with a 512-bit register per channel and block: the division is
// most of the work, and this does four times as much of it an instruction.
__attribute__((target("avx512f,avx512bw"))) std::size_t quantiseBlocksWide(
    const float* planes, std::uint8_t* pixels, std::size_t channels, std::size_t pixelCount, float scale,
    std::int32_t zeroPoint, bool isSigned) {
  const __m512 divisor = _mm512_set1_ps(scale), low = _mm512_set1_ps(-kLargest), high = _mm512_set1_ps(kLargest);
  const __m512i offset = _mm512_set1_epi32(zeroPoint), none = _mm512_setzero_si512();
  alignas(16) std::uint8_t block[kBlock * 4];
  std::size_t first = 0;
  for (; first + kBlock <= pixelCount; first += kBlock) {
    for (std::size_t c = 0; c < channels; ++c) {
      __m512 v = _mm512_div_ps(_mm512_loadu_ps(planes + c * pixelCount + first), divisor);
      __m512i q = _mm512_add_epi32(_mm512_cvtps_epi32(_mm512_min_ps(_mm512_max_ps(v, low), high)), offset);
      __m128i bytes = isSigned ? _mm512_cvtsepi32_epi8(q) : _mm512_cvtusepi32_epi8(_mm512_max_epi32(q, none));
      _mm_store_si128(reinterpret_cast<__m128i*>(block + c * kBlock), bytes);
    }
    interleave(block, pixels + first * channels, channels, first + kBlock < pixelCount);
  }
  return first;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool hasWideRegisters() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

#endif

}  // namespace

void quantisePlanesToPixels(const float* planes, std::uint8_t* pixels, std::size_t channels, std::size_t pixelCount,
                            float scale, std::int32_t zeroPoint, bool isSigned) {
  std::size_t first = 0;
  if (channels <= 4) {
#if defined(__x86_64__)
    static const bool wide = hasWideRegisters();
    if (wide) first = quantiseBlocksWide(planes, pixels, channels, pixelCount, scale, zeroPoint, isSigned);
#endif
#if defined(__SSE2__)
    if (first == 0) first = quantiseBlocks(planes, pixels, channels, pixelCount, scale, zeroPoint, isSigned);
#endif
  }
  for (std::size_t p = first; p < pixelCount; ++p) {
    for (std::size_t c = 0; c < channels; ++c) {
      pixels[p * channels + c] = quantised(planes[c * pixelCount + p], scale, zeroPoint, isSigned);
    }
  }
}
