#pragma once

#include <cstddef>
#include <cstdint>

// Internal to the engine: QuantizeLinear of a picture, from the float planes
// a caller hands in (channel by channel, NCHW with one image) straight to
// the channels-last bytes the convolutions read, in one pass. Each value
// becomes saturate(round_half_even(x / scale) + zeroPoint), as the operator
// defines it; `isSigned` saturates to int8 instead of uint8. Runs on the
// calling thread; a picture is small enough that waking more costs more.
void quantisePlanesToPixels(const float* planes, std::uint8_t* pixels, std::size_t channels, std::size_t pixelCount,
                            float scale, std::int32_t zeroPoint, bool isSigned);
