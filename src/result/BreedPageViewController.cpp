/*
 * Runs one breed's page from an identifier to its table rows and on to the comparison screen.
 * viewDidLoad looks the breed up once and keeps its details, which then decide whether there are
 * rows at all. Row 1 is drawn from two fields, isGeneratingFacts and generatedFacts: the tap
 * handlers and the finished request change them and then reload the table, which asks cellForRowAt
 * for the matching row. compareTapped pushes the browser, and breedBrowserDidChoose replaces it
 * with the comparison.
 */
#include "BreedPageViewController.h"

#include "AIModelTableViewCell.h"
#include "AIResultTableViewCell.h"
#include "AlertController.h"
#include "BreedCatalog.h"
#include "BreedCompareViewController.h"
#include "BreedDetailCell.h"
#include "Console.h"
#include "LLMManager.h"
#include "Localized.h"
#include "LocalizedBreedName.h"
#include "NavigationController.h"
#include "ScanResultViewController.h"
#include "SystemLanguageModel.h"

BreedPageViewController::BreedPageViewController(std::string identifier)
    : ViewController(kClassName), identifier_(std::move(identifier)) {}

// shared_from_this gives a pointer to a base class, hence the cast. It works only once a
// shared_ptr owns the page, so not from the constructor.
std::weak_ptr<BreedPageViewController> BreedPageViewController::weakSelf() {
  return std::static_pointer_cast<BreedPageViewController>(shared_from_this());
}

void BreedPageViewController::loadView() {
  ViewController::loadView();
  nameLabel = std::make_shared<Label>();
  summaryLabel = std::make_shared<Label>();
  compareButton = std::make_shared<Button>();
  compareButton->setTitle(localized("BreedPageViewController", "Compare with…"));
  tableView = std::make_shared<TableView>(TableViewStyle::insetGrouped);
  connectOutlet("nameLabel", nameLabel);
  connectOutlet("summaryLabel", summaryLabel);
  connectOutlet("compareButton", compareButton);
  connectOutlet("tableView", tableView);
  connectAction("compareTapped", &BreedPageViewController::compareTapped, compareButton);
}

void BreedPageViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  PupkinRepository repository;
  auto breed = BreedCatalog::summary(repository, identifier_);
  if (breed) details = breed->details;
  // An unknown breed still gets a title, its bare identifier, with an empty summary and no compare
  // button.
  std::string name = breed ? localizedBreedName(breed->name()) : identifier_;
  setTitle(name);
  nameLabel->setText(name);
  summaryLabel->setText(breed ? breed->summaryLine() : "");
  compareButton->setHidden(!breed);

  tableView->registerNib(TableViewCellNib::of<BreedDetailCell>(), BreedDetailCell::kClassName);
  tableView->registerNib(TableViewCellNib::of<AIModelTableViewCell>(), AIModelTableViewCell::kClassName);
  tableView->registerNib(TableViewCellNib::of<AIResultTableViewCell>(), AIResultTableViewCell::kClassName);
  tableView->setRowHeight(TableView::automaticDimension);
  // As on the result screen: the cards follow the header closely.
  EdgeInsets insets = tableView->contentInset();
  insets.top = ScanResultViewController::kTableTopInset;
  tableView->setContentInset(insets);
  tableView->setAllowsSelection(false);
  tableView->setDataSource(std::static_pointer_cast<BreedPageViewController>(shared_from_this()));
  impactFeedbackGenerator_.prepare();
  notificationFeedbackGenerator_.prepare();
}

void BreedPageViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

bool BreedPageViewController::isModelUsable() {
  return SystemLanguageModel::isBuiltIn() && LLMManager::shared()->model()->isAvailable();
}

// No entry gives an empty table, an entry alone gives the detail row, and a usable model adds the
// profile row: 0, 1 or 2.
int BreedPageViewController::numberOfRowsInSection(TableView&, int) {
  if (!details) return 0;
  return isModelUsable() ? 2 : 1;
}

// Row 0 is the detail card; row 1 is the profile if there is one, else the offer or its spinner. A
// cell of an unexpected type fails its cast and falls through to the plain cell at the end, so the
// table still gets a row.
std::shared_ptr<TableViewCell> BreedPageViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto self = std::static_pointer_cast<BreedPageViewController>(shared_from_this());
  if (indexPath.row == 0) {
    if (auto cell =
            std::dynamic_pointer_cast<BreedDetailCell>(table.dequeueReusableCell(BreedDetailCell::kClassName, indexPath))) {
      if (details) cell->configure(*details);
      return cell;
    }
  } else if (generatedFacts) {
    if (auto cell = std::dynamic_pointer_cast<AIResultTableViewCell>(
            table.dequeueReusableCell(AIResultTableViewCell::kClassName, indexPath))) {
      cell->configure(*generatedFacts);
      cell->delegate = self;
      return cell;
    }
  } else if (auto cell = std::dynamic_pointer_cast<AIModelTableViewCell>(
                 table.dequeueReusableCell(AIModelTableViewCell::kClassName, indexPath))) {
    cell->configure(isGeneratingFacts);
    cell->delegate = self;
    return cell;
  }
  return std::make_shared<TableViewCell>(TableViewCellStyle::defaultStyle, "");
}

void BreedPageViewController::didTapGenerateInsights() {
  if (isGeneratingFacts) return;
  generateFacts();
  tableView->reloadData();
}

void BreedPageViewController::didTapGenerateAgain() {
  if (!details || isGeneratingFacts) return;
  auto manager = LLMManager::shared();
  // The stored profile goes and a new session is set before generateFacts asks again, because that
  // request may be answered from the cache.
  manager->removeFacts(details->name);
  manager->setSession(manager->makeSession());
  // cellForRowAt tests generatedFacts before the generating flag, so old facts left here would
  // hide the spinner.
  generatedFacts.reset();
  generateFacts();
  tableView->reloadData();
}

// The profile of a breed page is the one the result screen writes for the
// same name: one cache, one prompt.
void BreedPageViewController::generateFacts() {
  if (!details || !isModelUsable()) return;
  auto manager = LLMManager::shared();
  // Raised before the request, so that even an answer given during the call would find it set and
  // could lower it for good.
  isGeneratingFacts = true;
  impactFeedbackGenerator_.impactOccurred();
  // The page may be gone when the answer comes; the weak pointer does not keep it alive, and the
  // answer is then dropped here.
  manager->cachedOrRequestedFacts(details->name, [weak = weakSelf()](std::optional<DogFacts> facts) {
    if (auto self = weak.lock()) self->handleGeneratedFacts(std::move(facts));
  });
}

void BreedPageViewController::handleGeneratedFacts(std::optional<DogFacts> facts) {
  // Both fields change before the reload, which reads them through cellForRowAt. A failed request
  // leaves generatedFacts empty, so the offer comes back and can be tapped again.
  isGeneratingFacts = false;
  generatedFacts = std::move(facts);
  tableView->reloadData();
  if (generatedFacts) {
    notificationFeedbackGenerator_.notificationOccurred(NotificationFeedbackType::success);
    return;
  }
  Console::print("[MODEL RESPONSE]: NIL");
  auto alert = std::make_shared<AlertController>(
      localized("ScanResultViewController", ScanResultViewController::kInsightsErrorTitle),
      localized("ScanResultViewController", ScanResultViewController::kInsightsErrorMessage),
      AlertControllerStyle::alert);
  alert->addAction({localized("BreedPageViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
  present(alert, true);
}

void BreedPageViewController::compareTapped() {
  auto navigation = navigationController();
  if (!navigation) return;
  auto browser = std::make_shared<BreedBrowserViewController>(BreedBrowserViewController::Purpose::compare, identifier_);
  browser->delegate = std::static_pointer_cast<BreedPageViewController>(shared_from_this());
  navigation->pushViewController(browser, true);
}

void BreedPageViewController::breedBrowserDidChoose(BreedBrowserViewController&, const BreedChoice& choice) {
  auto navigation = navigationController();
  // A choice without an identifier leaves the navigation stack as it is.
  if (!navigation || !choice.identifier) return;
  // The comparison takes the browser's place: back leads to this page.
  navigation->popViewController(false);
  // The pop runs without animation, so only this push is seen: page, browser becomes page, then
  // page, comparison.
  navigation->pushViewController(std::make_shared<BreedCompareViewController>(identifier_, *choice.identifier), true);
}
