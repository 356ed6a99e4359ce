#pragma once

#include <filesystem>
#include <system_error>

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

// What is kept there (a thumbnail of every scan, file names, usage events)
// is for the user alone, whatever the umask: folders 0700, files 0600.

// Makes `folder` and every missing folder above it, each 0700. An existing
// folder named "woofsy" (ours) is narrowed to 0700; other existing folders
// (a home, $WOOFSY_HOME) are left as they are.
std::error_code createPrivateFolder(const std::filesystem::path& folder);

// Before a store is opened at `file`: its folder as above, the file made
// 0600 if missing, and an existing one (with the journals SQLite keeps
// beside it, "-wal", "-shm", "-journal") narrowed to 0600. SQLite gives the
// journals it creates the mode of the database file.
void preparePrivateFile(const std::filesystem::path& file);

}  // namespace StateDirectories
