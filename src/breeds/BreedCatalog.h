#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PupkinDetails.h"
#include "PupkinRepository.h"

// The breed table as a catalogue people browse: every breed with its name,
// where it comes from and how big it grows, read from the table's free-form
// texts. Plain values and functions; any thread.

enum class SizeGroup { toy, small, medium, large, giant };

// "Toy", "Small", "Medium", "Large", "Giant": the English name, as the CLI
// prints it; localizedSizeGroupName is the one screens show.
const char* sizeGroupName(SizeGroup group);
std::string localizedSizeGroupName(SizeGroup group);
inline constexpr SizeGroup kSizeGroups[] = {SizeGroup::toy, SizeGroup::small, SizeGroup::medium, SizeGroup::large,
                                            SizeGroup::giant};

// The lowest and highest figure a text gives for one unit.
struct FigureRange {
  double low = 0;
  double high = 0;
  double middle() const { return (low + high) / 2; }
  friend bool operator==(const FigureRange&, const FigureRange&) = default;
};

struct BreedSummary {
  std::string identifier;
  PupkinDetails details;
  // The countries of details.origin: "Germany and France" gives both,
  // "Tibet (China)" gives "Tibet".
  std::vector<std::string> countries;
  std::optional<SizeGroup> size;  // none when the table gives no weight or height

  const std::string& name() const { return details.name; }
  // "Switzerland · Large", as the list shows it (the size in the user's
  // language; the origin is the table's text).
  std::string summaryLine() const;
};

namespace BreedCatalog {

// Every breed of the table, by name (a breed without a name by identifier).
std::vector<BreedSummary> all(const PupkinRepository& repository);
std::optional<BreedSummary> summary(const PupkinRepository& repository, std::string_view identifier);

// Every figure before `unit` ("kg", "cm", "year", "pupp"), ranges like
// "36–52" included, as one range; none when there is no such figure.
std::optional<FigureRange> figures(std::string_view text, std::string_view unit);
// By the typical weight (the middle of every kg figure; the height where
// there is no weight): under 5 kg toy, under 11 small, under 25 medium,
// under 45 large, else giant.
std::optional<SizeGroup> sizeGroup(const PupkinDetails& details);
std::vector<std::string> countries(std::string_view origin);
// The countries of `breeds`, each once, in the order they are shown by
// (case aside, an accented letter with its base letter).
std::vector<std::string> origins(const std::vector<BreedSummary>& breeds);

// Whether `breed` has `search` (case ignored) in its name (the table's or the one shown), and the size and
// country when one is asked for.
bool matches(const BreedSummary& breed, std::string_view search, std::optional<SizeGroup> size,
             const std::optional<std::string>& country);

}  // namespace BreedCatalog
