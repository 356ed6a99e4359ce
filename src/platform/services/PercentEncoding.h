#pragma once

#include <optional>
#include <string>
#include <string_view>

// The characters a part of an address may keep as they are; every other byte
// is written as %XX.
enum class URLCharacterSet {
  // Letters, digits and !$&'()*+,-./:;=?@_~ : what may stand in a query, so
  // the separators of a "mailto:" address with "?subject=" survive.
  urlQueryAllowed,
  // Letters, digits and -._~ : what a single query value (a subject, a
  // message) may keep, so none of its characters can end the value or start
  // another field.
  urlQueryValueAllowed,
};

// `text` percent-encoded (upper-case hex) for `allowed`; none when `text` is
// not valid UTF-8.
std::optional<std::string> addingPercentEncoding(std::string_view text, URLCharacterSet allowed);
