// woofsy-cli defaults: the app's settings store, from the shell.

#include <charconv>
#include <iostream>
#include <memory>
#include <type_traits>
#include <variant>

#include "CliOutput.h"
#include "Command.h"
#include "LLMManager.h"
#include "UserDefaults.h"
#include "UserFolders.h"
#include "UserSettings.h"

namespace {

enum class Kind { boolean, integer, text, data };

// The keys the app itself reads, with the kind it reads them as and what it
// takes when nothing is stored, so `list` can show them all and `get` answers
// as the app would.
struct KnownKey {
  std::string key;
  Kind kind;
  std::optional<DefaultsValue> fallback;  // none: the app treats it as unset
  const char* meaning;
};

std::vector<KnownKey> knownKeys(const UserSettings& settings) {
  return {
      {settings.sendUsageDataKey, Kind::boolean, std::nullopt, "usage events are logged on this machine"},
      {settings.didShowOnboardingKey, Kind::boolean, false, "the onboarding has been shown"},
      {settings.achievedSuccessKey, Kind::boolean, false, "a dog was identified"},
      {settings.didRequestKey, Kind::boolean, false, "the feedback question was asked"},
      {std::string(kRelevantActionCountKey), Kind::integer, std::int64_t{0}, "visits counted for the feedback question"},
      {std::string(UserFolders::kLastFolderKey), Kind::text, std::nullopt, "the folder the file chooser last showed"},
      {std::string(LLMManager::kStorageKey), Kind::data, std::nullopt, "breed profiles kept from the language model"},
  };
}

const KnownKey* findKnown(const std::vector<KnownKey>& known, const std::string& key) {
  for (const auto& entry : known) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

std::optional<std::int64_t> integerIn(const std::string& text) {
  std::int64_t value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// For a key the app does not know: true/false (any case) are Booleans, whole
// numbers integers, other numbers doubles, everything else text.
DefaultsValue guessedValue(const std::string& text) {
  if (auto flag = parseBoolean(text); flag && (text.size() == 4 || text.size() == 5)) return *flag;
  if (auto integer = integerIn(text)) return *integer;
  double number{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return number;
  return text;
}

// A value for a known key in the kind the app reads; none when the text
// cannot be one.
std::optional<DefaultsValue> valueOfKind(Kind kind, const std::string& text) {
  switch (kind) {
    case Kind::boolean:
      if (auto flag = parseBoolean(text)) return DefaultsValue(*flag);
      return std::nullopt;
    case Kind::integer:
      if (auto integer = integerIn(text)) return DefaultsValue(*integer);
      return std::nullopt;
    case Kind::text: return DefaultsValue(text);
    case Kind::data: return DefaultsValue(Data(text.begin(), text.end()));
  }
  return std::nullopt;
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::boolean: return "true or false";
    case Kind::integer: return "a whole number";
    case Kind::text: return "text";
    case Kind::data: return "text";
  }
  return "";
}

// Long values (the profile cache) are cut in the list; `get` shows them whole.
std::string shortened(std::string text) {
  constexpr std::size_t kWidth = 60;
  if (text.size() <= kWidth) return text;
  std::size_t size = text.size();
  std::size_t cut = kWidth;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  return text.substr(0, cut) + "... (" + std::to_string(size) + " bytes)";
}

struct Options {
  std::string key;
  std::string value;
  bool json = false;
};

// A value as JSON: flags, numbers and text as themselves; data (the profile
// cache) as its text.
Json valueJson(const DefaultsValue& value) {
  return std::visit(
      [](const auto& held) -> Json {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, Data>) {
          return std::string(held.begin(), held.end());
        } else {
          return held;
        }
      },
      value);
}

// One line of `list`: {"key", "value", "source": "stored"|"default"|null}.
void listed(const Options& options, const std::string& key, const std::optional<DefaultsValue>& value,
            const char* source) {
  if (options.json) {
    std::cout << jsonText(Json{{"key", key},
                               {"value", value ? valueJson(*value) : Json(nullptr)},
                               {"source", source ? Json(source) : Json(nullptr)}})
              << "\n";
    return;
  }
  std::cout << key << " = ";
  if (!value) {
    std::cout << "(not set)\n";
  } else if (std::string(source) == "stored") {
    std::cout << shortened(describe(*value)) << " (stored)\n";
  } else {
    std::cout << describe(*value) << " (default)\n";
  }
}

int list(const Options& options) {
  auto& settings = UserSettings::shared();
  auto store = settings.userDefaults;
  auto stored = store->persistedValues();
  auto known = knownKeys(settings);
  for (const auto& entry : known) {
    if (auto found = stored.find(entry.key); found != stored.end()) {
      listed(options, entry.key, found->second, "stored");
    } else if (auto value = store->object(entry.key)) {  // a registered default
      listed(options, entry.key, value, "default");
    } else if (entry.fallback) {
      listed(options, entry.key, entry.fallback, "default");
    } else {
      listed(options, entry.key, std::nullopt, nullptr);
    }
  }
  for (const auto& [key, value] : stored) {
    if (!findKnown(known, key)) listed(options, key, value, "stored");
  }
  return kExitSuccess;
}

int get(const Options& options) {
  auto& settings = UserSettings::shared();
  auto value = settings.userDefaults->object(options.key);
  if (!value) {
    auto known = knownKeys(settings);
    if (auto entry = findKnown(known, options.key); entry && entry->fallback) value = entry->fallback;
  }
  if (!value) return failure("defaults", "no value for " + options.key);
  if (options.json) {
    std::cout << jsonText(Json{{"key", options.key}, {"value", valueJson(*value)}}) << "\n";
  } else {
    std::cout << describe(*value) << "\n";
  }
  return kExitSuccess;
}

int set(const Options& options) {
  auto& settings = UserSettings::shared();
  auto known = knownKeys(settings);
  DefaultsValue value = guessedValue(options.value);
  if (auto entry = findKnown(known, options.key)) {
    auto typed = valueOfKind(entry->kind, options.value);
    if (!typed) {
      return usageError("defaults", options.key + " takes " + kindName(entry->kind) + ", not \"" + options.value + "\"");
    }
    value = *typed;
  }
  // The store has said why on stderr when nothing was written.
  return settings.userDefaults->write(value, options.key) ? kExitSuccess : kExitFailure;
}

int remove(const Options& options) {
  return UserSettings::shared().userDefaults->remove(options.key) ? kExitSuccess : kExitFailure;
}

const CommandRegistration registration({
    "defaults",
    "read and change the settings store the app uses",
    [](CLI::App& app) -> Command::Run {
      app.require_subcommand(1);
      auto options = std::make_shared<Options>();
      auto* listCommand =
          app.add_subcommand("list", "every key the app knows, with its value and whether it is stored or the default");
      listCommand->add_flag("--json", options->json, "one JSON object per key: key, value, source (stored, default)");
      auto* getCommand = app.add_subcommand("get", "a key's value as the app reads it");
      getCommand->add_option("KEY", options->key, "a key, as defaults list shows them")->required();
      getCommand->add_flag("--json", options->json, "one JSON object: key, value");
      auto* setCommand = app.add_subcommand(
          "set", "store a value: true/false (any case) for flags, numbers for counts, text otherwise");
      setCommand->add_option("KEY", options->key, "a key, as defaults list shows them")->required();
      setCommand->add_option("VALUE", options->value, "in the kind the app reads the key as")->required();
      auto* deleteCommand = app.add_subcommand("delete", "forget a stored value (the default answers again)");
      deleteCommand->add_option("KEY", options->key, "a key, as defaults list shows them")->required();
      return [&app, options] {
        // The parsed action is the one subcommand that was given.
        const std::string action = app.get_subcommands().front()->get_name();
        if (action == "list") return list(*options);
        if (action == "get") return get(*options);
        if (action == "set") return set(*options);
        return remove(*options);
      };
    },
});

}  // namespace
