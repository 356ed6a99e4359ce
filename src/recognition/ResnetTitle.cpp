/*
 * Converts the dog label table between JSON text and rows, and loads it from a bundle. Decoding
 * reports the first fault as an error value, whereas readTable, which relies on it, turns any such
 * error into a program stop.
 */
#include "ResnetTitle.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Bundle.h"
#include "Console.h"

namespace {
constexpr const char* kTableName = "resnetTitles";
constexpr const char* kTableExtension = "json";
}  // namespace

Result<std::vector<ResnetTitle>> ResnetTitle::decodeList(std::string_view json) {
  // With exceptions switched off, malformed text yields a discarded value, which has to be tested
  // before anything else is asked of the document.
  nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  auto fail = [](std::string why) { return Error{Error::Kind::invalidData, std::move(why)}; };
  if (document.is_discarded()) return fail("not valid JSON");
  if (!document.is_array()) return fail("the top level is not an array");
  std::vector<ResnetTitle> titles;
  titles.reserve(document.size());
  for (std::size_t row = 0; row < document.size(); ++row) {
    const auto& object = document[row];
    if (!object.is_object()) return fail("row " + std::to_string(row) + " is not an object");
    ResnetTitle title;
    // Pairs each key with the member it fills, so both get the same checks; one bad row fails the
    // whole list, and no partial table is returned.
    for (auto [key, field] : {std::pair{"id", &title.id}, std::pair{"label", &title.label}}) {
      auto member = object.find(key);
      if (member == object.end()) return fail("row " + std::to_string(row) + " has no \"" + key + "\"");
      if (!member->is_string()) return fail("row " + std::to_string(row) + ": \"" + key + "\" is not a string");
      *field = member->get<std::string>();
    }
    titles.push_back(std::move(title));
  }
  return titles;
}

std::string ResnetTitle::encodeList(const std::vector<ResnetTitle>& titles) {
  // The ordered variant keeps "id" ahead of "label" as inserted; the plain json type would sort
  // keys by name.
  nlohmann::ordered_json document = nlohmann::ordered_json::array();
  for (const auto& title : titles) document.push_back({{"id", title.id}, {"label", title.label}});
  return document.dump(2) + "\n";
}

std::vector<ResnetTitle> ResnetTitle::readTable(const Bundle& bundle) {
  auto path = bundle.requiredURL(kTableName, kTableExtension);
  std::string name = std::string(kTableName) + "." + kTableExtension;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  // An empty file puts no text in the stream, and decodeList then rejects it as invalid JSON.
  if (file) text << file.rdbuf();
  if (!file || file.bad()) Console::fatal("unreadable resource " + name + " (" + path.string() + ")");
  auto titles = decodeList(text.str());
  if (!titles) Console::fatal("unreadable resource " + name + ": " + titles.error().message);
  return *titles;
}
