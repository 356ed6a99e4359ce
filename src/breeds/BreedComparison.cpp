#include "BreedComparison.h"

#include <algorithm>

namespace {

using Difference = ComparisonLine::Difference;

ComparisonLine byFigures(const char* caption, const std::string& leftText, const std::string& rightText,
                         const char* unit, const BreedSummary& left, const BreedSummary& right, const char* more) {
  ComparisonLine line{caption, leftText, rightText, Difference::notCompared, ""};
  auto a = BreedCatalog::figures(leftText, unit);
  auto b = BreedCatalog::figures(rightText, unit);
  if (!a || !b) return line;
  if (*a == *b) {
    line.difference = Difference::same;
    line.note = "The same";
  } else if (a->middle() == b->middle()) {
    line.difference = Difference::different;
    line.note = "About the same";
  } else {
    bool leftMore = a->middle() > b->middle();
    line.difference = leftMore ? Difference::leftMore : Difference::rightMore;
    line.note = (leftMore ? left.name() : right.name()) + " " + more;
  }
  return line;
}

ComparisonLine bySize(const BreedSummary& left, const BreedSummary& right) {
  ComparisonLine line{"Size", left.size ? sizeGroupName(*left.size) : "", right.size ? sizeGroupName(*right.size) : "",
                      Difference::notCompared, ""};
  if (!left.size || !right.size) return line;
  if (*left.size == *right.size) {
    line.difference = Difference::same;
    line.note = std::string("Both ") + sizeGroupName(*left.size);
  } else {
    bool leftMore = *left.size > *right.size;
    line.difference = leftMore ? Difference::leftMore : Difference::rightMore;
    line.note = (leftMore ? left.name() : right.name()) + " is bigger";
  }
  return line;
}

ComparisonLine byOrigin(const BreedSummary& left, const BreedSummary& right) {
  ComparisonLine line{"Origin", left.details.origin, right.details.origin, Difference::notCompared, ""};
  if (left.countries.empty() || right.countries.empty()) return line;
  std::vector<std::string> shared;
  for (const auto& country : left.countries) {
    if (std::find(right.countries.begin(), right.countries.end(), country) != right.countries.end()) {
      shared.push_back(country);
    }
  }
  if (left.countries == right.countries) {
    line.difference = Difference::same;
    line.note = "Both from " + left.countries.front();
  } else {
    line.difference = Difference::different;
    line.note = shared.empty() ? "Different countries" : "Both partly from " + shared.front();
  }
  return line;
}

}  // namespace

std::vector<ComparisonLine> compareBreeds(const BreedSummary& left, const BreedSummary& right) {
  const PupkinDetails& a = left.details;
  const PupkinDetails& b = right.details;
  return {
      bySize(left, right),
      byFigures("Height", a.height, b.height, "cm", left, right, "is taller"),
      byFigures("Weight", a.weight, b.weight, "kg", left, right, "is heavier"),
      byFigures("Life Span", a.lifeSpan, b.lifeSpan, "year", left, right, "lives longer"),
      byFigures("Litter Size", a.litterSize, b.litterSize, "pupp", left, right, "has more puppies"),
      byOrigin(left, right),
      {"Temperament", a.personality, b.personality, Difference::notCompared, ""},
  };
}
