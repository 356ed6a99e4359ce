#include "PupkinRepository.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <plist/plist.h>

#include "CanonicalText.h"
#include "Console.h"
#include "PlistInput.h"

namespace fs = std::filesystem;

namespace {

// A breed's entry: its texts, or none when the entry is not a dictionary of
// texts (which makes that breed's lookup fail).
using Entry = std::optional<std::map<std::string, std::string>>;
// Root keys in composed (NFC) form, so keys that differ only in how their
// accents are encoded meet.
using Table = std::map<std::string, Entry>;

struct PlistDeleter {
  void operator()(void* node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// Calls `visit(key, value)` for each member of a dictionary node.
template <typename Visit>
void forEachMember(plist_t dictionary, Visit visit) {
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(dictionary, &iterator);
  if (!iterator) return;
  while (true) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(dictionary, iterator, &key, &value);
    if (!value) {
      std::free(key);
      break;
    }
    std::string keyText = key ? key : "";
    std::free(key);
    visit(keyText, value);
  }
  std::free(iterator);
}

std::string stringValue(plist_t node) {
  char* text = nullptr;
  plist_get_string_val(node, &text);
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

Entry readEntry(plist_t node) {
  if (plist_get_node_type(node) != PLIST_DICT) return std::nullopt;
  std::map<std::string, std::string> texts;
  bool allTexts = true;
  forEachMember(node, [&](const std::string& key, plist_t value) {
    if (plist_get_node_type(value) != PLIST_STRING) {
      allTexts = false;
      return;
    }
    texts[key] = stringValue(value);
  });
  if (!allTexts) return std::nullopt;
  return texts;
}

// None when the file cannot be read or its root is not a dictionary.
std::optional<Table> readTable(const fs::path& file) {
  constexpr std::uintmax_t kLargestTable = 64u << 20;
  std::error_code error;
  auto size = fs::file_size(file, error);
  if (error || size > kLargestTable) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  // libplist aborts on a NUL in a text and recurses per level: such a table
  // is unusable, like one that does not parse.
  if (auto why = PlistInput::problem(bytes)) {
    Console::warn("Breed table " + file.string() + " is unusable: " + *why);
    return std::nullopt;
  }
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  PlistHandle owner(root);
  if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
  Table table;
  forEachMember(root, [&](const std::string& key, plist_t value) { table.emplace(canonicalText(key), readEntry(value)); });
  return table;
}

// The parsed tables, by file, kept while the file's size and time stamp stay.
struct KeptTable {
  fs::file_time_type modified;
  std::uintmax_t size = 0;
  std::shared_ptr<const std::optional<Table>> table;
};

std::shared_ptr<const std::optional<Table>> tableAt(const fs::path& file) {
  static std::mutex mutex;
  static std::map<fs::path, KeptTable> kept;
  std::error_code error;
  auto modified = fs::last_write_time(file, error);
  auto size = error ? 0 : fs::file_size(file, error);
  if (error) return std::make_shared<const std::optional<Table>>(std::nullopt);
  std::lock_guard lock(mutex);
  auto& slot = kept[file];
  if (!slot.table || slot.modified != modified || slot.size != size) {
    slot = {modified, size, std::make_shared<const std::optional<Table>>(readTable(file))};
  }
  return slot.table;
}

// A name as people type it: ASCII letters in lower case, and spaces,
// underscores and hyphens as one space, so a label and its display name meet.
std::string looseKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    bool separator = c == ' ' || c == '_' || c == '-' || c == '\t';
    if (separator) {
      if (!key.empty() && key.back() != ' ') key += ' ';
    } else {
      key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

}  // namespace

PupkinRepository::PupkinRepository() : bundle_(Bundle::main()) {}

PupkinRepository::PupkinRepository(Bundle bundle) : bundle_(std::move(bundle)) {}

std::optional<PupkinDetails> PupkinRepository::details(std::string_view forIdentifier) const {
  auto file = bundle_.url("BreedInfos", "plist");
  if (!file) return std::nullopt;
  auto table = tableAt(*file);
  if (!table->has_value()) return std::nullopt;
  const Table& breeds = **table;
  auto found = breeds.find(canonicalText(forIdentifier));
  if (found == breeds.end()) {
    Console::print("FAIL");
    return std::nullopt;
  }
  if (!found->second) return std::nullopt;
  return PupkinDetails(*found->second);
}

std::string PupkinRepository::displayName(std::string_view identifier) const {
  auto entry = details(identifier);
  return entry && !entry->name.empty() ? entry->name : std::string(identifier);
}

std::vector<std::string> PupkinRepository::identifiers() const {
  std::vector<std::string> all;
  auto file = bundle_.url("BreedInfos", "plist");
  if (!file) return all;
  auto table = tableAt(*file);
  if (!table->has_value()) return all;
  for (const auto& [identifier, entry] : **table) all.push_back(identifier);
  return all;
}

std::optional<std::string> PupkinRepository::identifierNamed(std::string_view labelOrName) const {
  auto file = bundle_.url("BreedInfos", "plist");
  if (!file) return std::nullopt;
  auto table = tableAt(*file);
  if (!table->has_value()) return std::nullopt;
  const std::string wanted = looseKey(canonicalText(labelOrName));
  if (wanted.empty()) return std::nullopt;
  for (const auto& [identifier, entry] : **table) {
    if (looseKey(identifier) == wanted) return identifier;
  }
  for (const auto& [identifier, entry] : **table) {
    if (!entry) continue;
    auto name = entry->find("Name");
    if (name != entry->end() && looseKey(canonicalText(name->second)) == wanted) return identifier;
  }
  return std::nullopt;
}

bool PupkinRepository::contains(std::string_view identifier) const {
  auto file = bundle_.url("BreedInfos", "plist");
  if (!file) return false;
  auto table = tableAt(*file);
  return table->has_value() && (*table)->count(canonicalText(identifier)) > 0;
}
