/*
 * Turns the breed table's free-form texts into values that can be sorted and filtered. summary
 * reads one entry: countries splits the origin, and sizeGroup gets a group from the figures found
 * in the weight or, failing that, the height. all gathers and sorts these summaries, and origins
 * and matches work on them, not on the table. Nothing is kept between calls here, so each call to
 * all goes through the whole table again.
 */
#include "BreedCatalog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "Localized.h"
#include "LocalizedBreedName.h"
#include "TextCase.h"

namespace {

// Unlike std::isdigit this is defined for negative chars, which the bytes of an en dash can be.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number that ends just before `end` in `text` (digits and one point),
// with where it starts; none when there is none.
std::optional<std::pair<double, std::size_t>> numberBefore(std::string_view text, std::size_t end) {
  while (end > 0 && text[end - 1] == ' ') --end;
  std::size_t start = end;
  while (start > 0 && (isDigit(text[start - 1]) || text[start - 1] == '.')) --start;
  if (start == end) return std::nullopt;
  double value = 0;
  auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, value);
  // The whole run has to parse: "1.2.3" stops after "1.2" and counts as no number, as does a lone
  // point.
  if (error != std::errc() || stop != text.data() + end) return std::nullopt;
  return std::pair{value, start};
}

}  // namespace

const char* sizeGroupName(SizeGroup group) {
  switch (group) {
    case SizeGroup::toy: return localizable("BreedCatalog", "Toy");
    case SizeGroup::small: return localizable("BreedCatalog", "Small");
    case SizeGroup::medium: return localizable("BreedCatalog", "Medium");
    case SizeGroup::large: return localizable("BreedCatalog", "Large");
    case SizeGroup::giant: return localizable("BreedCatalog", "Giant");
  }
  // Reached only by a value outside the enumerators; without a default case the compiler can warn
  // when a new group has no name.
  return "";
}

std::string localizedSizeGroupName(SizeGroup group) { return localized("BreedCatalog", sizeGroupName(group)); }

std::string BreedSummary::summaryLine() const {
  std::string line = details.origin;
  if (size) line += (line.empty() ? "" : " · ") + localizedSizeGroupName(*size);
  return line;
}

namespace BreedCatalog {

// `unit` must not be empty, because the search moves on by its length. It is matched as plain
// text, so "year" also finds "years". For "36–52 kg" 52 is read first, the dash before it leads to
// 36, and the range is 36 to 52.
std::optional<FigureRange> figures(std::string_view text, std::string_view unit) {
  std::optional<FigureRange> range;
  auto take = [&range](double value) {
    // The first figure sets both ends; starting from the default 0 would hold low at 0.
    if (!range) range = FigureRange{value, value};
    range->low = std::min(range->low, value);
    range->high = std::max(range->high, value);
  };
  for (std::size_t at = text.find(unit); at != std::string_view::npos; at = text.find(unit, at + unit.size())) {
    auto last = numberBefore(text, at);
    if (!last) continue;
    take(last->first);
    // "36–52 kg": a dash (en dash or hyphen) before the last figure joins the first.
    std::size_t before = last->second;
    while (before > 0 && text[before - 1] == ' ') --before;
    std::string_view dash = "\u2013";
    std::size_t dashAt = std::string_view::npos;
    if (before >= dash.size() && text.substr(before - dash.size(), dash.size()) == dash) dashAt = before - dash.size();
    if (before >= 1 && text[before - 1] == '-') dashAt = before - 1;
    if (dashAt != std::string_view::npos) {
      if (auto first = numberBefore(text, dashAt)) take(first->first);
    }
  }
  return range;
}

std::optional<SizeGroup> sizeGroup(const PupkinDetails& details) {
  double weight = 0;
  if (auto kilograms = figures(details.weight, "kg")) {
    weight = kilograms->middle();
  } else if (auto centimetres = figures(details.height, "cm")) {
    // Roughly what a dog of that height weighs, so both lead to one scale.
    double height = centimetres->middle();
    // Each weight here falls inside the matching group below: 60 cm gives 35, which is under 45
    // and so large.
    weight = height < 28 ? 4 : height < 40 ? 9 : height < 55 ? 20 : height < 68 ? 35 : 55;
  } else {
    return std::nullopt;
  }
  // The bounds are exclusive: "36–52 kg" has the middle 44 and is large, while exactly 45 is
  // giant.
  if (weight < 5) return SizeGroup::toy;
  if (weight < 11) return SizeGroup::small;
  if (weight < 25) return SizeGroup::medium;
  if (weight < 45) return SizeGroup::large;
  return SizeGroup::giant;
}

std::vector<std::string> countries(std::string_view origin) {
  std::string plain(origin);
  // "Tibet (China)": the part in brackets says more about the place, not another one.
  if (auto bracket = plain.find(" ("); bracket != std::string::npos) plain.erase(bracket);
  std::vector<std::string> list;
  std::size_t start = 0;
  while (true) {
    auto joint = plain.find(" and ", start);
    std::string part(trimmed(std::string_view(plain).substr(start, joint == std::string::npos ? joint : joint - start)));
    if (!part.empty()) list.push_back(part);
    if (joint == std::string::npos) break;
    // 5 is the length of " and ": in "Germany and France" the joint is at 7 and the next part
    // starts at 12.
    start = joint + 5;
  }
  return list;
}

std::optional<BreedSummary> summary(const PupkinRepository& repository, std::string_view identifier) {
  if (!repository.contains(identifier)) return std::nullopt;
  auto details = repository.details(identifier);
  if (!details) return std::nullopt;
  BreedSummary breed{std::string(identifier), *details, countries(details->origin), sizeGroup(*details)};
  // The identifier fills in for a missing name here, before all sorts by name and matches searches
  // it.
  if (breed.details.name.empty()) breed.details.name = breed.identifier;
  return breed;
}

std::vector<BreedSummary> all(const PupkinRepository& repository) {
  std::vector<BreedSummary> breeds;
  for (const auto& identifier : repository.identifiers()) {
    if (auto breed = summary(repository, identifier)) breeds.push_back(std::move(*breed));
  }
  // Stable, so breeds whose names compare equal keep the repository's order.
  std::stable_sort(breeds.begin(), breeds.end(),
                   [](const BreedSummary& a, const BreedSummary& b) { return breedNameBefore(a.name(), b.name()); });
  return breeds;
}

std::vector<std::string> origins(const std::vector<BreedSummary>& breeds) {
  std::set<std::string> countries;
  // The set drops duplicates but orders by bytes, hence the second sort.
  for (const auto& breed : breeds) countries.insert(breed.countries.begin(), breed.countries.end());
  // In the order a reader looks them up in, as they are shown.
  std::vector<std::string> list(countries.begin(), countries.end());
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return shownTextBefore(a, b); });
  return list;
}

bool matches(const BreedSummary& breed, std::string_view search, std::optional<SizeGroup> size,
             const std::optional<std::string>& country) {
  // A breed of unknown size compares unequal to any group, so a size filter leaves it out.
  if (size && breed.size != size) return false;
  if (country && std::find(breed.countries.begin(), breed.countries.end(), *country) == breed.countries.end()) {
    return false;
  }
  return breedNameContains(breed.name(), search);
}

}  // namespace BreedCatalog
