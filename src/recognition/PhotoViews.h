#pragma once

#include <memory>

#include "PixelBuffer.h"

// Extra views of a photo for the classifier to average over. Pure functions
// of the picture; any thread.

// The whole picture, shrunk (never enlarged) so its longer side is at most
// `side` pixels, centred on a square of neutral grey just large enough that
// the models' centre crop (87.5 % of the shorter side) takes it in whole: the
// centre crop alone cuts off the ends of a long picture, where the dog may
// be. BGRA32; none for an unusable picture (empty, rows too short, not 32-bit).
std::shared_ptr<PixelBuffer> letterboxedWhole(const PixelBuffer& picture, int side = 448);

// Where letterboxedWhole() puts a width x height picture: its pixels scaled
// by `scale` with their top-left corner at (left, top) of a square `canvas`
// pixels wide.
struct LetterboxPlacement {
  double scale = 1;
  int left = 0, top = 0, scaledWidth = 0, scaledHeight = 0, canvas = 0;
};
LetterboxPlacement letterboxPlacement(int width, int height, int side = 448);

// A large picture at half its size for the views of the whole photo, each
// pixel the mean of a 2 x 2 block (an odd last column or row is left out),
// in the picture's own pixel format; none for a picture whose shorter side
// is under `shortestSide` (it is read as it is) or that cannot be read.
std::shared_ptr<PixelBuffer> halvedPicture(const PixelBuffer& picture, int shortestSide);

// A copy of the part of `picture` inside the rectangle, clipped to the
// picture, in the picture's own pixel format; none for an empty overlap.
std::shared_ptr<PixelBuffer> croppedPicture(const PixelBuffer& picture, int x, int y, int width, int height);
