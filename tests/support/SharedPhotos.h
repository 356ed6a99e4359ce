#pragma once

#include <filesystem>

// The dog photo the screen, journey and install tests pick: a Dalmatian the
// app names outright however many views it averages (0.998 with one view or
// three), so a test about a screen is not also a test of how sure the model
// is. Tests about the model's answer choose their photos themselves.
inline const std::filesystem::path kNamedDogPhoto =
    std::filesystem::path(WOOFSY_SHARED_DIR) / "photos/dogs/dalmatian/n02110341_dalmatian.JPEG";
