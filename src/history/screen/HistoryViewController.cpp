/*
 * Shows the kept scans as a searchable, paged list and lets the user open, delete, restore or
 * clear them. Data flows one way: reload reads the store into all_, refilter picks matching_ from
 * it and sets the empty state, and the table draws the first shownCount() of those. Each change
 * goes to the store first and is followed by a reload, so the lists are never edited in place.
 * Rows are looked up by position in matching_, so the table has to be reloaded whenever that list
 * or the page count changes.
 */
#include "HistoryViewController.h"

#include <filesystem>

#include "ClearHistoryAlert.h"
#include "HistoryDateText.h"
#include "Localized.h"
#include "LocalizedBreedName.h"
#include "NavigationController.h"
#include "ScanHistory.h"
#include "ScanResultViewController.h"
#include "Thumbnail.h"
#include "WallClock.h"

namespace {

// In milliseconds since the epoch, as historyDateText expects for both of its arguments.
std::int64_t nowMilliseconds() { return WallClock::current()->millisecondsSinceEpoch(); }

// Shows only the last part of the path: a file "/pictures/rex.jpg" gives "Photo · rex.jpg".
std::string sourceText(const ScanSource& source) {
  return source.kind == ScanSource::Kind::photo
             ? withArguments(localized("HistoryViewController", "Photo · %1"),
                             {std::filesystem::path(source.file).filename().string()})
             : localized("HistoryViewController", "Camera");
}

}  // namespace

HistoryViewController::HistoryViewController() : ViewController(kClassName) {}

void HistoryViewController::loadView() {
  ViewController::loadView();
  // Taken here and not in the constructor, because shared_from_this needs a shared_ptr that
  // already owns the screen.
  auto self = std::static_pointer_cast<HistoryViewController>(shared_from_this());
  searchField = std::make_shared<TextField>();
  searchField->setPlaceholder(localized("HistoryViewController", "Search by breed"));
  searchField->addEditingChangedAction(Connections::weakAction(self, &HistoryViewController::searchChanged));
  tableView = std::make_shared<TableView>(TableViewStyle::plain);
  clearButton = std::make_shared<Button>();
  clearButton->setTitle(localized("HistoryViewController", "Clear History"));
  emptyView = std::make_shared<View>();
  emptyTitleLabel = std::make_shared<Label>();
  emptyMessageLabel = std::make_shared<Label>();
  connectOutlet("searchField", searchField);
  connectOutlet("tableView", tableView);
  connectOutlet("clearButton", clearButton);
  connectOutlet("emptyView", emptyView);
  connectOutlet("emptyTitleLabel", emptyTitleLabel);
  connectOutlet("emptyMessageLabel", emptyMessageLabel);
  noticeView = std::make_shared<NoticeView>();
  connectOutlet("noticeView", noticeView);
  connectAction("clearTapped", &HistoryViewController::clearTapped, clearButton);
  connectAction("showMore", &HistoryViewController::showMore);
}

void HistoryViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTitle(localized("HistoryViewController", kTitle));
  // The identifier must be the one cellForRowAt dequeues with, or no entry row can be made.
  tableView->registerNib(TableViewCellNib::of<HistoryEntryCell>(), HistoryEntryCell::kClassName);
  auto self = std::static_pointer_cast<HistoryViewController>(shared_from_this());
  // The screen owns the table, so the table gets weak references back to avoid a cycle.
  tableView->setDataSource(std::weak_ptr<TableViewDataSource>(self));
  tableView->setDelegate(std::weak_ptr<TableViewDelegate>(self));
}

void HistoryViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
  reload();
}

// On a failed read the list is emptied and the message kept, so refilter shows the error in place
// of stale rows. The page count stays as it is, so deleting an entry far down does not fold the
// list back to its first page.
void HistoryViewController::reload() {
  auto entries = ScanHistory::store()->entries();
  readError_.reset();
  all_.clear();
  if (entries) {
    all_ = std::move(*entries);
  } else {
    readError_ = entries.error().message;
  }
  refilter();
}

// Works from all_ without reading the store, so it can run at each keystroke. It has to follow any
// change to all_ or to the search text.
void HistoryViewController::refilter() {
  BreedNames names;
  matching_.clear();
  for (const auto& entry : all_) {
    if (ScanHistory::matches(entry, searchField->text(), names)) matching_.push_back(entry);
  }
  // The field stays visible while it holds text, even with nothing kept, so the user can still
  // clear it.
  bool searching = !searchField->text().empty();
  // Nothing kept, nothing to search.
  searchField->setHidden(all_.empty() && !searching);
  clearButton->setHidden(all_.empty());
  emptyView->setHidden(!matching_.empty());
  // The error comes first because a failed read also leaves all_ empty and would otherwise pass
  // for an empty history. "No matches" needs both a search and kept scans; with no scans at all,
  // the text explains that instead.
  if (readError_) {
    emptyTitleLabel->setText(localized("HistoryViewController", "History unavailable"));
    emptyMessageLabel->setText(*readError_);
  } else if (searching && !all_.empty()) {
    emptyTitleLabel->setText(localized("HistoryViewController", "No matches"));
    emptyMessageLabel->setText(withArguments(
        localized("HistoryViewController", "No scan shows a breed called \u201c%1\u201d."), {searchField->text()}));
  } else {
    emptyTitleLabel->setText(localized("HistoryViewController", "No scans yet"));
    emptyMessageLabel->setText(
        ScanHistory::isKeeping()
            ? localized("HistoryViewController",
                        "Dogs you scan and photos you pick are kept here, on this device only.")
            : localized("HistoryViewController", "Keeping history is switched off in the settings."));
  }
  tableView->reloadData();
}

// With 120 matches, one page shows 50, two show 100, and three would reach 150 but stop at 120.
std::size_t HistoryViewController::shownCount() const { return std::min(matching_.size(), pages_ * kPageSize); }

// A new search starts again at one page, since the pages opened before belonged to another result.
void HistoryViewController::searchChanged() {
  pages_ = 1;
  refilter();
}

void HistoryViewController::showMore() {
  ++pages_;
  tableView->reloadData();
}

void HistoryViewController::clearTapped() {
  auto weak = std::weak_ptr(std::static_pointer_cast<HistoryViewController>(shared_from_this()));
  present(makeClearHistoryAlert([weak](const Status& outcome) {
            auto self = weak.lock();
            if (!self) return;
            if (!outcome) self->present(makeClearHistoryFailedAlert(outcome.error()), true);
            // Done after a failure too: the list then shows what the store really holds, whatever
            // the outcome, and no picture of a cleared entry stays in memory.
            self->thumbnails_.clear();
            self->reload();
          }),
          true);
}

// Section 0 holds the entries, and section 1 holds the single "Show More" row, present only while
// some matches are not shown.
int HistoryViewController::numberOfRowsInSection(TableView&, int section) {
  if (section == 0) return static_cast<int>(shownCount());
  return shownCount() < matching_.size() ? 1 : 0;
}

// Reads the entry from the store at the first request only. A missing or undecodable picture is
// remembered as empty too, so it is not tried again each time the row is drawn.
std::optional<Image> HistoryViewController::thumbnail(std::int64_t id) {
  if (auto known = thumbnails_.find(id); known != thumbnails_.end()) return known->second;
  std::optional<Image> picture;
  auto entry = ScanHistory::store()->entry(id);
  // Two checks: the first is for a failed read, the second for an entry that no longer exists.
  if (entry && *entry) {
    if (auto pixels = decodeThumbnail((*entry)->thumbnail, kRowThumbnailSide)) {
      picture = Image::fromPixelBuffer(std::move(pixels));
    }
  }
  thumbnails_[id] = picture;
  return picture;
}

std::shared_ptr<TableViewCell> HistoryViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  if (indexPath.section == 1) {
    auto more = std::make_shared<TableViewCell>(TableViewCellStyle::defaultStyle, "");
    more->textLabel()->setText(localized("HistoryViewController", "Show More"));
    // Counts what is still hidden: 120 matches with 50 shown give "70 older scans".
    more->detailTextLabel()->setText(withArguments(localized("HistoryViewController", "%1 older scans"),
                                                   {std::to_string(matching_.size() - shownCount())}));
    return more;
  }
  auto cell =
      std::dynamic_pointer_cast<HistoryEntryCell>(table.dequeueReusableCell(HistoryEntryCell::kClassName, indexPath));
  if (!cell || indexPath.row >= static_cast<int>(matching_.size())) return cell;
  const HistoryEntry& entry = matching_[indexPath.row];
  BreedNames names;
  HistoryEntryCell::Content content;
  content.entryID = entry.id;
  content.name = localizedBreedName(ScanHistory::listedName(entry, names));
  content.date = historyDateText(entry.time, nowMilliseconds());
  content.source = sourceText(entry.source);
  if (entry.correction) {
    // Names what the scan said before the user corrected it. A mixed result, or one without a top
    // breed, has no single breed to name, so the mixed-breed name stands in. Translation comes
    // last, on the name chosen.
    const std::string was = entry.mixed || !entry.topBreed() ? std::string(ScanHistory::kMixedBreedName)
                                                             : names.displayName(entry.topBreed()->identifier);
    content.correction =
        withArguments(localized("HistoryViewController", "Corrected · was %1"), {localizedBreedName(was)});
  }
  content.thumbnail = thumbnail(entry.id);
  cell->configure(content);
  // Set on each use, because a dequeued row may be new and have no delegate yet.
  cell->delegate = std::static_pointer_cast<HistoryViewController>(shared_from_this());
  return cell;
}

void HistoryViewController::didSelectRowAt(TableView& table, const IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  if (indexPath.section == 1) {
    showMore();
    return;
  }
  // The id is passed by value, which matters because open may reload and rebuild matching_.
  if (indexPath.row < static_cast<int>(matching_.size())) open(matching_[indexPath.row].id);
}

// Reads the entry afresh, so the screen gets the current correction and not the one in the list. A
// failed read, a deleted entry and an entry without breeds all give nullptr.
std::shared_ptr<ScanResultViewController> HistoryViewController::resultScreen(std::int64_t id) {
  auto entry = ScanHistory::store()->entry(id);
  if (!entry || !*entry || (*entry)->breeds.empty()) return nullptr;
  // The kept thumbnail stands for the photo; the breeds are the kept five.
  std::shared_ptr<const PixelBuffer> picture = decodeThumbnail((*entry)->thumbnail, ScanHistory::kThumbnailSide);
  auto screen = std::make_shared<ScanResultViewController>(ScanResult((*entry)->breeds, picture));
  screen->showHistoryEntry(id, (*entry)->correction);
  return screen;
}

void HistoryViewController::open(std::int64_t id) {
  auto navigation = navigationController();
  if (!navigation) return;
  if (auto screen = resultScreen(id)) {
    navigation->pushViewController(screen, true);
  } else {
    // Deleted elsewhere (woofsy-cli) since the list was read.
    reload();
  }
}

// The row calls this with the id and not a position, so it stays right even if the list has
// changed. Undo is offered only if the entry could be read beforehand and was really removed;
// otherwise the list is just refreshed.
void HistoryViewController::didTapDelete(std::int64_t entryID) {
  // Read whole before it goes, so Undo can keep it again with its photo.
  auto kept = ScanHistory::store()->entry(entryID);
  auto removed = ScanHistory::store()->remove(entryID);
  if (!removed) {
    auto alert = std::make_shared<AlertController>(localized("HistoryViewController", "Scan Not Deleted"),
                                                   removed.error().message, AlertControllerStyle::alert);
    alert->addAction({localized("HistoryViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
    present(alert, true);
    return;
  }
  // Removed only after the store has confirmed, since the row stays in the list if deletion fails.
  thumbnails_.erase(entryID);
  reload();
  if (!kept || !*kept || !*removed) return;
  auto weak = std::weak_ptr(std::static_pointer_cast<HistoryViewController>(shared_from_this()));
  // The notice carries its own copy of the entry, the only one left once the store has dropped it.
  // The screen is held weakly, so an Undo after it has gone does nothing.
  noticeView->show(localized("HistoryViewController", "Scan deleted"), NoticeView::kUndoDuration,
                   localized("HistoryViewController", "Undo"), [weak, entry = **kept] {
                     if (auto self = weak.lock()) self->undoDelete(entry);
                   });
}

// The restored entry has a new id, so its thumbnail is decoded again when its row is drawn. On
// failure the list is left as it stands, without the entry, and the store's message is shown.
void HistoryViewController::undoDelete(const HistoryEntry& entry) {
  auto added = ScanHistory::store()->add(entry);
  if (!added) {
    auto alert = std::make_shared<AlertController>(localized("HistoryViewController", "Scan Not Restored"),
                                                   added.error().message, AlertControllerStyle::alert);
    alert->addAction({localized("HistoryViewController", "OK"), AlertActionStyle::defaultStyle, nullptr});
    present(alert, true);
    return;
  }
  reload();
}
