/*
 * Turns two breed records into a list of trait lines, each holding both texts, a verdict and a
 * translated note. compareBreeds picks the traits and their order, and three helpers judge
 * numbers, size groups and countries. Each helper starts from an uncompared line and changes it
 * only when both breeds have data it can judge, so a gap in one breed still leaves a line to show.
 */
#include "BreedComparison.h"

#include <algorithm>

#include "Localized.h"
#include "LocalizedBreedName.h"

namespace {

using Difference = ComparisonLine::Difference;

// `more` says what the breed named %1 has more of, in the user's language.
ComparisonLine byFigures(std::string caption, const std::string& leftText, const std::string& rightText,
                         const char* unit, const BreedSummary& left, const BreedSummary& right,
                         const std::string& more) {
  ComparisonLine line{std::move(caption), leftText, rightText, Difference::notCompared, ""};
  auto a = BreedCatalog::figures(leftText, unit);
  auto b = BreedCatalog::figures(rightText, unit);
  if (!a || !b) return line;
  // The order of the tests matters: equal ranges must be caught before equal middles. 20 to 30 and
  // 24 to 26 share the middle 25, so they are different with neither breed ahead, while 20 to 30
  // against 28 to 34 gives 25 and 31, and the right breed has more.
  if (*a == *b) {
    line.difference = Difference::same;
    line.note = localized("BreedComparison", "The same");
  } else if (a->middle() == b->middle()) {
    line.difference = Difference::different;
    line.note = localized("BreedComparison", "About the same");
  } else {
    bool leftMore = a->middle() > b->middle();
    line.difference = leftMore ? Difference::leftMore : Difference::rightMore;
    line.note = withArguments(more, {localizedBreedName(leftMore ? left.name() : right.name())});
  }
  return line;
}

ComparisonLine bySize(const BreedSummary& left, const BreedSummary& right) {
  ComparisonLine line{localized("BreedComparison", "Size"), left.size ? localizedSizeGroupName(*left.size) : "",
                      right.size ? localizedSizeGroupName(*right.size) : "", Difference::notCompared, ""};
  // A missing size is shown as empty text; this return is also what allows the dereferences below.
  if (!left.size || !right.size) return line;
  if (*left.size == *right.size) {
    line.difference = Difference::same;
    line.note = withArguments(localized("BreedComparison", "Both %1"), {localizedSizeGroupName(*left.size)});
  } else {
    // Relies on size groups comparing in ascending order of size; reordering them would name the
    // wrong breed.
    bool leftMore = *left.size > *right.size;
    line.difference = leftMore ? Difference::leftMore : Difference::rightMore;
    line.note = withArguments(localized("BreedComparison", "%1 is bigger"),
                              {localizedBreedName(leftMore ? left.name() : right.name())});
  }
  return line;
}

ComparisonLine byOrigin(const BreedSummary& left, const BreedSummary& right) {
  ComparisonLine line{localized("BreedComparison", "Origin"), left.details.origin, right.details.origin,
                      Difference::notCompared, ""};
  // Past this point both lists have an entry, so front() is valid.
  if (left.countries.empty() || right.countries.empty()) return line;
  std::vector<std::string> shared;
  // Follows the left breed's order, so the note names the earliest shared country in that list.
  // Germany and Switzerland against Switzerland alone shares Switzerland: the verdict is different
  // and the note says both are partly from there.
  for (const auto& country : left.countries) {
    if (std::find(right.countries.begin(), right.countries.end(), country) != right.countries.end()) {
      shared.push_back(country);
    }
  }
  if (left.countries == right.countries) {
    line.difference = Difference::same;
    line.note = withArguments(localized("BreedComparison", "Both from %1"), {left.countries.front()});
  } else {
    line.difference = Difference::different;
    line.note = shared.empty() ? localized("BreedComparison", "Different countries")
                               : withArguments(localized("BreedComparison", "Both partly from %1"), {shared.front()});
  }
  return line;
}

}  // namespace

std::vector<ComparisonLine> compareBreeds(const BreedSummary& left, const BreedSummary& right) {
  const PupkinDetails& a = left.details;
  const PupkinDetails& b = right.details;
  // byFigures gets both breeds besides their texts because its note names the one that has more.
  return {
      bySize(left, right),
      byFigures(localized("BreedComparison", "Height"), a.height, b.height, "cm", left, right,
                localized("BreedComparison", "%1 is taller")),
      byFigures(localized("BreedComparison", "Weight"), a.weight, b.weight, "kg", left, right,
                localized("BreedComparison", "%1 is heavier")),
      byFigures(localized("BreedComparison", "Life Span"), a.lifeSpan, b.lifeSpan, "year", left, right,
                localized("BreedComparison", "%1 lives longer")),
      byFigures(localized("BreedComparison", "Litter Size"), a.litterSize, b.litterSize, "pupp", left, right,
                localized("BreedComparison", "%1 has more puppies")),
      byOrigin(left, right),
      {localized("BreedComparison", "Temperament"), a.personality, b.personality, Difference::notCompared, ""},
  };
}
