#pragma once

#include <vector>

#include "ScanResult.h"

// The dogs a scan's picture shows, for its result screen. The live pipeline
// reads one region a frame, the dog it follows, and names it from the steady
// scene; the picture the scan opened is then read once more as a photo is,
// for every dog in it. Plain functions; any thread.
namespace DogsInView {

// The dogs of `read` (the scan's picture read as a photo, largest first)
// with the dog `live` named first, as the result screen names it: the photo's
// dog that the live region overlaps most (the largest without a region)
// takes the live breeds and leads, the others follow in their order; a live
// dog the photo did not find at all leads with its own region. Empty unless
// the photo shows several dogs.
std::vector<DogInPicture> merged(const ScanResult& live, const ScanResult& read);

}  // namespace DogsInView
