#pragma once

#include <filesystem>

// Where the app keeps what it writes. $WOOFSY_HOME puts all three in one
// folder (tests and scripted runs use it so they never touch a user's state);
// otherwise the XDG base directories, each with a "woofsy" folder.
// Read from the environment on every call, so a test can point them elsewhere.
namespace StateDirectories {

// Settings: $XDG_CONFIG_HOME/woofsy (default ~/.config/woofsy).
std::filesystem::path config();
// Logs kept for the user: $XDG_DATA_HOME/woofsy (default ~/.local/share/woofsy).
std::filesystem::path data();
// Files that may be thrown away: $XDG_CACHE_HOME/woofsy (default ~/.cache/woofsy).
std::filesystem::path cache();

}  // namespace StateDirectories
