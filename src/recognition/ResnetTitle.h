#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

class Bundle;

// One row of the dog label table: a class of the general classifier that
// counts as "dog". Value type.
struct ResnetTitle {
  std::string id;     // the class's identifier; stored, never compared
  std::string label;  // the class label exactly as the general classifier reports it

  friend bool operator==(const ResnetTitle&, const ResnetTitle&) = default;

  // The table's JSON: an array of objects, each with string members "id" and
  // "label" (other members are ignored). Fails for anything else, including
  // one row with a missing or non-string "id" or "label".
  static Result<std::vector<ResnetTitle>> decodeList(std::string_view json);
  static std::string encodeList(const std::vector<ResnetTitle>& titles);

  // Reads "resnetTitles.json" from `bundle`, rows in file order. A missing
  // or unreadable table is a packaging fault: the program stops with one
  // line naming it.
  static std::vector<ResnetTitle> readTable(const Bundle& bundle);
};
