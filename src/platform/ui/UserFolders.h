#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The user's own folders, where file choosers start and what their
// shortcuts lead to. Read from the environment and the disk on every call,
// so a test can point them elsewhere. Main queue.
namespace UserFolders {

// The settings key that keeps the folder a chooser was last used in.
inline constexpr std::string_view kLastFolderKey = "LAST_FOLDER";

// $HOME, else the account's home folder, else "/".
std::filesystem::path home();

// The desktop's pictures folder: XDG_PICTURES_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs), with
// "$HOME/..." expanded. None when it is not set, not absolute, is the home
// folder itself (the desktop's way of switching it off) or does not exist.
std::optional<std::filesystem::path> pictures();

// The folder a file was last chosen in or saved to, in this process or an
// earlier one (kept in the standard settings store); none when there is
// none or it is no longer a folder.
std::optional<std::filesystem::path> lastUsed();
// Remembers `folder` as the last one used, for this process and later ones.
void remember(const std::filesystem::path& folder);

// Where a chooser opens: the last folder used, else pictures(), else home().
std::filesystem::path start();

// Forgets this process's memory of the last folder, as a new process would.
// For tests.
void resetForTesting();

}  // namespace UserFolders
