/*
 * Finds the name of the application that opens a file by default, and passes files to the desktop
 * as file URLs. The name comes from a chain: xdg-mime gives the file's type, then the id of the
 * menu entry for that type, and the entry is looked up in the application folders and read in the
 * user's language. Opening goes through URLOpener, whose yes or no becomes an Outcome. The
 * installed opener is shared by the process behind a mutex and can be replaced.
 */
#include "FileOpener.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "URLOpener.h"

namespace fs = std::filesystem;

namespace {

std::mutex& openerMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<FileOpener>& installedOpener() {
  static std::shared_ptr<FileOpener> opener = std::make_shared<XdgFileOpener>();
  return opener;
}

// Turns tool output such as "image/jpeg\n" into "image/jpeg". Text without a newline is kept whole
// apart from trailing white space.
std::string firstLine(std::string text) {
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// An unset variable and an empty one look the same to callers, and both lead to the fallbacks
// below.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Where menu entries are: $XDG_DATA_HOME, then $XDG_DATA_DIRS, each with
// "applications" below.
std::vector<fs::path> applicationFolders() {
  std::vector<fs::path> folders;
  std::string home = environment("XDG_DATA_HOME");
  // With HOME set to /home/a, this leads to /home/a/.local/share/applications. That folder goes
  // first, so a user's own entry wins over a system one with the same id.
  if (home.empty() && !environment("HOME").empty()) home = environment("HOME") + "/.local/share";
  if (!home.empty()) folders.push_back(fs::path(home) / "applications");
  std::string dirs = environment("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::istringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');) {
    if (!dir.empty()) folders.push_back(fs::path(dir) / "applications");
  }
  return folders;
}

// The user's languages, most wanted first, as menu entries name them
// ("de_DE", "de").
std::vector<std::string> languages() {
  // LANGUAGE may hold a list, so "de_AT:en" yields de_AT, de, en. The other variables are asked in
  // turn only while nothing has been found.
  std::string wanted = environment("LANGUAGE");
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!wanted.empty()) break;
    wanted = environment(name);
  }
  std::vector<std::string> list;
  std::istringstream each(wanted);
  for (std::string language; std::getline(each, language, ':');) {
    // Cuts the encoding and modifier: "de_DE.UTF-8" becomes "de_DE", which then also adds "de".
    language = language.substr(0, language.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX") continue;
    list.push_back(language);
    if (auto underscore = language.find('_'); underscore != std::string::npos) list.push_back(language.substr(0, underscore));
  }
  return list;
}

// The Name of a menu entry's [Desktop Entry] group, in the user's language
// where it has one.
std::optional<std::string> entryName(const fs::path& entry) {
  std::ifstream in(entry);
  if (!in) return std::nullopt;
  std::map<std::string, std::string> names;
  bool inEntry = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '[') {
      // Decided anew at each group header, so Name lines in later groups, such as those for
      // actions, are left out.
      inEntry = line.rfind("[Desktop Entry]", 0) == 0;
      continue;
    }
    // The prefix also admits "Name[de]" and other keys that begin with Name; the exact lookups
    // below pick out the right ones.
    if (!inEntry || line.rfind("Name", 0) != 0) continue;
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    names[key] = firstLine(line.substr(equals + 1));
  }
  // An empty translation is passed over, so the search goes on to the next language and finally to
  // the plain Name.
  for (const auto& language : languages()) {
    if (auto named = names.find("Name[" + language + "]"); named != names.end() && !named->second.empty()) {
      return named->second;
    }
  }
  if (auto named = names.find("Name"); named != names.end() && !named->second.empty()) return named->second;
  return std::nullopt;
}

}  // namespace

std::shared_ptr<FileOpener> FileOpener::shared() {
  std::lock_guard lock(openerMutex());
  return installedOpener();
}

void FileOpener::install(std::shared_ptr<FileOpener> opener) {
  std::lock_guard lock(openerMutex());
  // Null brings back the default opener, so shared() has one to return.
  installedOpener() = opener ? std::move(opener) : std::make_shared<XdgFileOpener>();
}

std::optional<std::string> XdgFileOpener::defaultApplicationName(const fs::path& file) const {
  auto [typed, type] = runDesktopTool({"xdg-mime", "query", "filetype", file.string()});
  type = firstLine(type);
  if (typed != 0 || type.empty()) return std::nullopt;
  auto [found, application] = runDesktopTool({"xdg-mime", "query", "default", type});
  application = firstLine(application);
  // The id is joined to folder paths below, so one containing a slash is not accepted as a file
  // name.
  if (found != 0 || application.empty() || application.find('/') != std::string::npos) return std::nullopt;
  for (const auto& folder : applicationFolders()) {
    std::error_code error;
    if (fs::is_regular_file(folder / application, error)) {
      // An entry without a usable name does not end the search; a later folder may hold one with
      // the same id.
      if (auto name = entryName(folder / application)) return name;
    }
  }
  // An entry the desktop names but we cannot read: its id still says which.
  return application.ends_with(".desktop") ? application.substr(0, application.size() - 8) : application;
}

// Reports only opened or failed, since the bool from URLOpener cannot express a cancelled choice.
void XdgFileOpener::open(const fs::path& file, Completion completion) {
  URLOpener::shared()->open(fileURL(file), [completion = std::move(completion)](bool opened) {
    if (completion) completion(opened ? Outcome::opened : Outcome::failed);
  });
}

std::string fileURL(const fs::path& file) {
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}
