/*
 * Loads the breed table once, then narrows it again in memory whenever a filter changes. The
 * search field, the size chips and the origin list each store their value and end in refilter(),
 * which rebuilds the shown breeds, the chip states and the labels before it reloads the table. The
 * table reads that result back in two sections, extra rows first and breeds second. A tapped row
 * becomes a BreedChoice that goes to the delegate, and the screen doesn't close itself.
 */
#include "BreedBrowserViewController.h"

#include "BreedCardCell.h"
#include "ChoiceListViewController.h"
#include "Localized.h"
#include "LocalizedBreedName.h"
#include "NavigationController.h"
#include "TextCase.h"

namespace {

// Browsing leaves the switch and takes the last return, which also covers a value outside the
// enum.
std::string titleFor(BreedBrowserViewController::Purpose purpose) {
  switch (purpose) {
    case BreedBrowserViewController::Purpose::correct:
      return localized("BreedBrowserViewController", "Which breed is it?");
    case BreedBrowserViewController::Purpose::compare:
      return localized("BreedBrowserViewController", "Compare with…");
    case BreedBrowserViewController::Purpose::browse: break;
  }
  return localized("BreedBrowserViewController", "Breeds");
}

}  // namespace

BreedBrowserViewController::BreedBrowserViewController(Purpose purpose, std::string excluded)
    : ViewController(kClassName), purpose_(purpose), excluded_(std::move(excluded)) {}

void BreedBrowserViewController::loadView() {
  ViewController::loadView();
  auto self = std::static_pointer_cast<BreedBrowserViewController>(shared_from_this());
  searchField = std::make_shared<TextField>();
  searchField->setPlaceholder(localized("BreedBrowserViewController", "Search breeds"));
  searchField->addEditingChangedAction(Connections::weakAction(self, &BreedBrowserViewController::searchChanged));
  connectOutlet("searchField", searchField);

  const char* outletNames[] = {"sizeAllChip", "sizeToyChip", "sizeSmallChip", "sizeMediumChip", "sizeLargeChip",
                               "sizeGiantChip"};
  for (std::size_t i = 0; i < sizeChips.size(); ++i) {
    std::optional<SizeGroup> size;
    // Chip 0 is "All" and carries no size; chip i stands for kSizeGroups[i - 1], so chip 1 is toy
    // and chip 5 is giant. The chip array must stay one longer than kSizeGroups, and refilter()
    // relies on the same shift.
    if (i > 0) size = kSizeGroups[i - 1];
    sizeChips[i] = std::make_shared<FilterChip>(size ? localizedSizeGroupName(*size)
                                                     : localized("BreedBrowserViewController", "All"));
    // The screen owns the chips, so a strong pointer in the action would form a cycle and keep
    // both alive.
    sizeChips[i]->addAction([weak = std::weak_ptr(self), size] {
      if (auto screen = weak.lock()) screen->setSizeFilter(size);
    });
    connectOutlet(outletNames[i], sizeChips[i]);
  }
  originButton = std::make_shared<Button>();
  originButton->setTitle(localized("BreedBrowserViewController", kAnyOrigin));
  connectOutlet("originButton", originButton);
  connectAction("originTapped", &BreedBrowserViewController::originTapped, originButton);

  countLabel = std::make_shared<Label>();
  emptyLabel = std::make_shared<Label>();
  emptyLabel->setHidden(true);
  tableView = std::make_shared<TableView>(TableViewStyle::plain);
  connectOutlet("countLabel", countLabel);
  connectOutlet("emptyLabel", emptyLabel);
  connectOutlet("tableView", tableView);
}

void BreedBrowserViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTitle(titleFor(purpose_));
  PupkinRepository repository;
  for (auto& breed : BreedCatalog::all(repository)) {
    // The excluded breed is dropped before the origins are collected, so a country that only this
    // breed comes from isn't offered as a filter.
    if (breed.identifier != excluded_) all_.push_back(std::move(breed));
  }
  origins_ = BreedCatalog::origins(all_);
  tableView->registerNib(TableViewCellNib::of<BreedCardCell>(), BreedCardCell::kClassName);
  auto self = std::static_pointer_cast<BreedBrowserViewController>(shared_from_this());
  tableView->setDataSource(std::weak_ptr<TableViewDataSource>(self));
  tableView->setDelegate(std::weak_ptr<TableViewDelegate>(self));
  // Comes last because it needs the loaded breeds, and it gives the labels and chips their first
  // state.
  refilter();
}

void BreedBrowserViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void BreedBrowserViewController::searchChanged() { refilter(); }

void BreedBrowserViewController::setSizeFilter(std::optional<SizeGroup> size) {
  sizeFilter_ = size;
  refilter();
}

void BreedBrowserViewController::setOriginFilter(std::optional<std::string> country) {
  // Only the title and the stored filter change here; the country is compared as exact text, so it
  // should be one of origins_.
  originFilter_ = std::move(country);
  originButton->setTitle(originFilter_ ? *originFilter_ : localized("BreedBrowserViewController", kAnyOrigin));
  refilter();
}

void BreedBrowserViewController::originTapped() {
  auto navigation = navigationController();
  if (!navigation) return;
  std::vector<std::string> choices{localized("BreedBrowserViewController", kAnyOrigin)};
  choices.insert(choices.end(), origins_.begin(), origins_.end());
  std::size_t chosen = 0;
  // Starts at 1 because entry 0 is "Any origin". An unset filter equals no string, so the choice
  // then stays at 0.
  for (std::size_t i = 1; i < choices.size(); ++i) {
    if (originFilter_ == choices[i]) chosen = i;
  }
  auto weak = std::weak_ptr(std::static_pointer_cast<BreedBrowserViewController>(shared_from_this()));
  auto list = std::make_shared<ChoiceListViewController>(
      localized("BreedBrowserViewController", "Origin"), choices, chosen, [weak, choices](std::size_t index) {
        auto self = weak.lock();
        if (!self) return;
        // The index counts within choices, which is one longer than origins_: index 3 is
        // origins_[2], and index 0 clears the filter.
        self->setOriginFilter(index == 0 ? std::nullopt : std::optional<std::string>(choices[index]));
        if (auto navigation = self->navigationController()) navigation->popViewController(true);
      });
  navigation->pushViewController(list, true);
}

// Trimmed, so a search of nothing but spaces counts as no name, both for the empty text and for
// the extra row.
std::string BreedBrowserViewController::typedName() const { return std::string(trimmed(searchField->text())); }

// Rebuilds everything that depends on the filters. The breeds must be gathered first: the count,
// the empty text and extraRows() all read shown_, and the table may ask for rows once it reloads.
void BreedBrowserViewController::refilter() {
  shown_.clear();
  for (const auto& breed : all_) {
    if (BreedCatalog::matches(breed, searchField->text(), sizeFilter_, originFilter_)) shown_.push_back(breed);
  }
  for (std::size_t i = 0; i < sizeChips.size(); ++i) {
    // An unset filter differs from every size group, so exactly one chip is selected: "All"
    // without a filter, otherwise the chip of the chosen size.
    sizeChips[i]->setSelected(i == 0 ? !sizeFilter_ : sizeFilter_ == kSizeGroups[i - 1]);
  }
  countLabel->setText(withArguments(shown_.size() == 1 ? localized("BreedBrowserViewController", "%1 breed")
                                                       : localized("BreedBrowserViewController", "%1 breeds"),
                                    {std::to_string(shown_.size())}));
  emptyLabel->setText(
      typedName().empty()
          ? localized("BreedBrowserViewController", "No breed fits these filters")
          : withArguments(localized("BreedBrowserViewController", "No breed called \u201c%1\u201d"), {typedName()}));
  // When correcting, "Mixed / don't know" is always there as a row, so the empty text shows only
  // for the other two purposes.
  emptyLabel->setHidden(!shown_.empty() || !extraRows().empty());
  tableView->reloadData();
}

// Worked out anew on each call from the purpose, shown_ and the search text. The order is fixed,
// since cells and taps go by row number: row 0 is "Mixed / don't know", row 1 the typed name in
// quotes.
std::vector<std::string> BreedBrowserViewController::extraRows() const {
  std::vector<std::string> rows;
  if (purpose_ != Purpose::correct) return rows;
  rows.push_back(localizedBreedName(kMixedOrUnknown));
  if (shown_.empty() && !typedName().empty()) rows.push_back("\u201c" + typedName() + "\u201d");
  return rows;
}

// Section 0 holds the extra rows and section 1 the breeds. Section 0 stays in place with no rows
// when not correcting, so the section numbers mean the same for every purpose.
int BreedBrowserViewController::numberOfSections(TableView&) { return 2; }

int BreedBrowserViewController::numberOfRowsInSection(TableView&, int section) {
  return static_cast<int>(section == 0 ? extraRows().size() : shown_.size());
}

std::shared_ptr<TableViewCell> BreedBrowserViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<BreedCardCell>(table.dequeueReusableCell(BreedCardCell::kClassName, indexPath));
  if (!cell) return cell;
  if (indexPath.section == 0) {
    auto rows = extraRows();
    // Row 1 is asked for only when extraRows() returned two entries, because the row count comes
    // from the same function.
    if (indexPath.row == 0)
      cell->configure(rows[0], localized("BreedBrowserViewController", "Several breeds, or no way to tell"), "?");
    if (indexPath.row == 1)
      cell->configure(rows[1],
                      localized("BreedBrowserViewController", "Not one of the breeds Woofsy knows: keep this name"),
                      "\u270E");
    return cell;
  }
  if (indexPath.row < static_cast<int>(shown_.size())) cell->configure(shown_[indexPath.row]);
  return cell;
}

void BreedBrowserViewController::didSelectRowAt(TableView& table, const IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  if (indexPath.section == 0) {
    if (indexPath.row == 0) choose(BreedChoice{});
    // Passes the name without the quotes the row shows. It travels in the same field as a table
    // identifier, so the listener has to tell the two apart.
    if (indexPath.row == 1) choose(BreedChoice{typedName()});
    return;
  }
  if (indexPath.row < static_cast<int>(shown_.size())) choose(BreedChoice{shown_[indexPath.row].identifier});
}

void BreedBrowserViewController::choose(const BreedChoice& choice) {
  // The delegate may take this screen away during the call, which could drop the last owner; this
  // pointer keeps the object alive until the method returns.
  auto keepAlive = shared_from_this();
  if (auto listener = delegate.lock()) listener->breedBrowserDidChoose(*this, choice);
}
