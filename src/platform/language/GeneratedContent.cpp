/*
 * Converts between JSON text and a tree of tagged values that can be inspected and compared.
 * fromJSON checks the nesting depth, parses without exceptions and builds the tree from the
 * factory functions; jsonString walks the tree the other way. The tag decides which stored member
 * counts, and the accessors return nothing when asked for another kind. Structures keep names and
 * values in two parallel lists, so order and repeated names survive until the tree is written as
 * JSON.
 */
#include "GeneratedContent.h"

#include <nlohmann/json.hpp>

#include "UntrustedText.h"

using Json = nlohmann::ordered_json;

namespace {

// Recurses once per nesting level, so it relies on the depth check in fromJSON. JSON null takes
// the default branch and becomes a default-constructed content.
GeneratedContent fromJsonValue(const Json& json) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return GeneratedContent::fromBoolean(json.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      // Every number is held as a double, so whole numbers are exact only up to 2^53.
      return GeneratedContent::fromNumber(json.get<double>());
    case Json::value_t::string:
      return GeneratedContent::fromText(json.get<std::string>());
    case Json::value_t::array: {
      std::vector<GeneratedContent> elements;
      for (const auto& element : json) elements.push_back(fromJsonValue(element));
      return GeneratedContent::fromElements(std::move(elements));
    }
    case Json::value_t::object: {
      std::vector<GeneratedContent::Property> properties;
      for (const auto& [name, value] : json.items()) properties.emplace_back(name, fromJsonValue(value));
      return GeneratedContent::fromProperties(properties);
    }
    default:
      return {};
  }
}

// The optionals are dereferenced unchecked because each case has already matched the kind that its
// accessor tests.
Json toJsonValue(const GeneratedContent& content) {
  switch (content.kind()) {
    case GeneratedContent::Kind::null:
      return nullptr;
    case GeneratedContent::Kind::boolean:
      return *content.boolean();
    case GeneratedContent::Kind::number:
      // The value goes out as a floating-point number, so a 3 that was read is written as 3.0.
      return *content.number();
    case GeneratedContent::Kind::text:
      return *content.text();
    case GeneratedContent::Kind::array: {
      Json array = Json::array();
      // The accessor returns a copy, which needs a name here: looping over the dereferenced
      // temporary would leave the loop with a destroyed list.
      const auto elements = content.elements();
      for (const auto& element : *elements) array.push_back(toJsonValue(element));
      return array;
    }
    case GeneratedContent::Kind::structure: {
      Json object = Json::object();
      const auto properties = content.properties();
      // A repeated name overwrites the earlier value, which agrees with the lookup in property().
      for (const auto& [name, value] : *properties) object[name] = toJsonValue(value);
      return object;
    }
  }
  return nullptr;
}

}  // namespace

GeneratedContent GeneratedContent::fromText(std::string text) {
  GeneratedContent content;
  content.kind_ = Kind::text;
  content.text_ = std::move(text);
  return content;
}

GeneratedContent GeneratedContent::fromNumber(double number) {
  GeneratedContent content;
  content.kind_ = Kind::number;
  content.number_ = number;
  return content;
}

GeneratedContent GeneratedContent::fromBoolean(bool value) {
  GeneratedContent content;
  content.kind_ = Kind::boolean;
  content.boolean_ = value;
  return content;
}

// names_ stays empty for an array, which is what lets operator== treat arrays and structures
// alike.
GeneratedContent GeneratedContent::fromElements(std::vector<GeneratedContent> elements) {
  GeneratedContent content;
  content.kind_ = Kind::array;
  content.values_ = std::move(elements);
  return content;
}

GeneratedContent GeneratedContent::fromProperties(const std::vector<Property>& properties,
                                                  std::optional<GenerationID> id) {
  GeneratedContent content;
  content.kind_ = Kind::structure;
  content.id_ = std::move(id);
  // Both lists must grow together, since names_[i] belongs to values_[i]. Repeated names are kept.
  for (const auto& [name, value] : properties) {
    content.names_.push_back(name);
    content.values_.push_back(value);
  }
  return content;
}

std::optional<GeneratedContent> GeneratedContent::fromJSON(std::string_view json) {
  // The tree is built and compared recursively: refuse what nests too deep.
  if (!jsonNestingWithin(json)) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which the next line turns into
  // none.
  Json parsed = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return fromJsonValue(parsed);
}

std::optional<std::string> GeneratedContent::text() const {
  if (kind_ != Kind::text) return std::nullopt;
  return text_;
}

std::optional<std::vector<GeneratedContent::Property>> GeneratedContent::properties() const {
  if (kind_ != Kind::structure) return std::nullopt;
  std::vector<Property> properties;
  for (std::size_t i = 0; i < names_.size(); ++i) properties.emplace_back(names_[i], values_[i]);
  return properties;
}

// The pointer leads into this content's own list, so it must not outlive the content or a change
// to it.
const GeneratedContent* GeneratedContent::property(std::string_view name) const {
  if (kind_ != Kind::structure) return nullptr;
  // The last of duplicate names wins, as a JSON reader would have it.
  for (std::size_t i = names_.size(); i-- > 0;) {
    if (names_[i] == name) return &values_[i];
  }
  return nullptr;
}

// A missing property and one of another kind both fail as decodingFailure, but with different
// messages. Numbers and booleans are not converted to text.
GenerationResult<std::string> GeneratedContent::value(std::string_view forProperty) const {
  const GeneratedContent* found = property(forProperty);
  if (!found) {
    return GenerationError{GenerationError::Kind::decodingFailure,
                           "missing property \"" + std::string(forProperty) + "\""};
  }
  if (auto text = found->text()) return *text;
  return GenerationError{GenerationError::Kind::decodingFailure,
                         "property \"" + std::string(forProperty) + "\" is not text"};
}

std::optional<double> GeneratedContent::number() const {
  if (kind_ != Kind::number) return std::nullopt;
  return number_;
}

std::optional<bool> GeneratedContent::boolean() const {
  if (kind_ != Kind::boolean) return std::nullopt;
  return boolean_;
}

std::optional<std::vector<GeneratedContent>> GeneratedContent::elements() const {
  if (kind_ != Kind::array) return std::nullopt;
  return values_;
}

std::string GeneratedContent::jsonString() const {
  // An indent of -1 writes everything on one line. Invalid UTF-8 in a text is replaced by the
  // replacement character; the default handler would throw instead.
  return toJsonValue(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The order of properties counts: {"a":1,"b":2} differs from {"b":2,"a":1}. The generation ID is
// not compared, so equal contents from different generations are equal.
bool operator==(const GeneratedContent& a, const GeneratedContent& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case GeneratedContent::Kind::null:
      return true;
    case GeneratedContent::Kind::boolean:
      return a.boolean_ == b.boolean_;
    case GeneratedContent::Kind::number:
      return a.number_ == b.number_;
    case GeneratedContent::Kind::text:
      return a.text_ == b.text_;
    case GeneratedContent::Kind::array:
    case GeneratedContent::Kind::structure:
      // Comparing values_ calls this operator again for each child, so the recursion goes as deep
      // as the tree.
      return a.names_ == b.names_ && a.values_ == b.values_;
  }
  return false;
}
