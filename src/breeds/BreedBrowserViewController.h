#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BreedCatalog.h"
#include "Controls.h"
#include "FilterChip.h"
#include "Localized.h"
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"

// What the user chose in the breed browser: a breed of the table by its
// identifier, a breed the table lacks by the name typed into the search, or
// none for "Mixed / don't know".
struct BreedChoice {
  std::optional<std::string> identifier;
  friend bool operator==(const BreedChoice&, const BreedChoice&) = default;
};

class BreedBrowserViewController;

// Hears which breed was chosen. Held weakly; main queue.
class BreedBrowserDelegate {
 public:
  virtual ~BreedBrowserDelegate() = default;
  virtual void breedBrowserDidChoose(BreedBrowserViewController& browser, const BreedChoice& choice) = 0;
};

// Every breed of the table as a list of cards, searched by name as the user
// types and filtered by size group and country of origin. One screen for
// three purposes: browsing (a breed opens its page), answering "Not right?"
// (with "Mixed / don't know" and, when no breed matches, the typed name)
// and choosing a breed to compare with (the other breed left out). Whoever
// pushes it is its delegate and takes it away after a choice.
//
// Main queue; owned by the navigation controller.
class BreedBrowserViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  static constexpr const char* kClassName = "BreedBrowserViewController";
  enum class Purpose { browse, correct, compare };

  static constexpr const char* kMixedOrUnknown = localizable("Breed", "Mixed / don't know");
  static constexpr const char* kAnyOrigin = localizable("BreedBrowserViewController", "Any origin");

  explicit BreedBrowserViewController(Purpose purpose = Purpose::browse, std::string excluded = "");

  Purpose purpose() const { return purpose_; }
  std::weak_ptr<BreedBrowserDelegate> delegate;

  // Outlets.
  std::shared_ptr<TextField> searchField;
  // "All", then one per size group.
  std::array<std::shared_ptr<FilterChip>, 6> sizeChips;
  std::shared_ptr<Button> originButton;
  std::shared_ptr<Label> countLabel;
  std::shared_ptr<Label> emptyLabel;
  std::shared_ptr<TableView> tableView;

  // The filters and what they let through.
  const std::optional<SizeGroup>& sizeFilter() const { return sizeFilter_; }
  const std::optional<std::string>& originFilter() const { return originFilter_; }
  const std::vector<BreedSummary>& shownBreeds() const { return shown_; }
  // The countries the origin filter offers.
  const std::vector<std::string>& origins() const { return origins_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions.
  void searchChanged();
  void setSizeFilter(std::optional<SizeGroup> size);
  void setOriginFilter(std::optional<std::string> country);
  void originTapped();

  int numberOfSections(TableView& tableView) override;
  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
  void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

 protected:
  void loadView() override;

 private:
  // The rows above the breeds when correcting: "Mixed / don't know", then
  // the typed name when no breed matches it.
  std::vector<std::string> extraRows() const;
  std::string typedName() const;
  void refilter();
  void choose(const BreedChoice& choice);

  Purpose purpose_;
  std::string excluded_;
  std::vector<BreedSummary> all_;
  std::vector<BreedSummary> shown_;
  std::vector<std::string> origins_;
  std::optional<SizeGroup> sizeFilter_;
  std::optional<std::string> originFilter_;
};
