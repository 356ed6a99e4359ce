#pragma once

#include <memory>
#include <optional>
#include <string>

#include "AIModelTableViewCellDelegate.h"
#include "AIResultTableViewCellDelegate.h"
#include "BreedBrowserViewController.h"
#include "Controls.h"
#include "DogFacts.h"
#include "Haptics.h"
#include "PupkinDetails.h"
#include "TableView.h"
#include "ViewController.h"

// One breed's page, reached from the breed browser or a breed of the
// mixed-breed row: its name, origin and size, the detail card the result
// screen shows, the written profile offer where a language model can be
// used, and "Compare with…", which picks a second breed in the browser and
// shows both side by side.
//
// Main queue; owned by the navigation controller. It is its table's data
// source, the delegate of the profile rows and of the browser it pushes.
// Profile requests come back through the main queue holding the page weakly.
class BreedPageViewController : public ViewController,
                                public TableViewDataSource,
                                public AIModelTableViewCellDelegate,
                                public AIResultTableViewCellDelegate,
                                public BreedBrowserDelegate {
 public:
  static constexpr const char* kClassName = "BreedPageViewController";

  explicit BreedPageViewController(std::string identifier);

  const std::string& identifier() const { return identifier_; }

  std::shared_ptr<Label> nameLabel;
  std::shared_ptr<Label> summaryLabel;
  std::shared_ptr<Button> compareButton;
  std::shared_ptr<TableView> tableView;

  // None when the table has no entry for the breed: the page then shows
  // only its identifier.
  std::optional<PupkinDetails> details;
  bool isGeneratingFacts = false;
  std::optional<DogFacts> generatedFacts;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions.
  void compareTapped();

  int numberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
  void didTapGenerateInsights() override;
  void didTapGenerateAgain() override;
  void breedBrowserDidChoose(BreedBrowserViewController& browser, const BreedChoice& choice) override;

  // A language model is built in and reports itself available.
  static bool isModelUsable();

 protected:
  void loadView() override;

 private:
  std::weak_ptr<BreedPageViewController> weakSelf();
  void generateFacts();
  void handleGeneratedFacts(std::optional<DogFacts> facts);

  std::string identifier_;
  ImpactFeedbackGenerator impactFeedbackGenerator_{ImpactStyle::heavy};
  NotificationFeedbackGenerator notificationFeedbackGenerator_;
};
