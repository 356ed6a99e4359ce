/*
 * Shows a list of breeds and confidences as text, bars and buttons. configure names the breeds
 * once from the breed table and shares the names between the text and showBars, then hands out the
 * buttons. The views differ in what they take: the text lists every breed in the given order, the
 * bars take the five highest, and the buttons take the first five the table contains. So button i
 * and bar i may stand for different breeds, and buttonBreeds_ records which breed each button
 * opens.
 */
#include "MixedRaceTableViewCell.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "Localized.h"
#include "LocalizedBreedName.h"

namespace {

// The percentage with one decimal, rounded as printf's "%.1f" rounds, written
// as the user's language writes it ("79.3%", "79,3 %"), whatever the C
// library's locale.
std::string percentText(double confidence) {
  char buffer[64];
  // to_chars ignores the locale and writes the separator as a point, which the split below relies
  // on: 0.793 gives "79.3", then "79" and "3".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, confidence * 100, std::chars_format::fixed, 1);
  // A number too long for the 64 characters gives this mark instead of a cut-off figure.
  if (error != std::errc()) return "?";
  std::string_view number(buffer, static_cast<std::size_t>(end - buffer));
  auto point = number.find('.');
  //: A percentage with one decimal: %1 is its whole part, %2 its tenth.
  return withArguments(localized("MixedRaceTableViewCell", "%1.%2%"), {number.substr(0, point), number.substr(point + 1)});
}

// The table's name when the breed has an entry (even an empty one), else its
// identifier.
std::string displayName(const Pupkin& breed, const PupkinRepository& repository) {
  auto details = repository.details(breed.identifier);
  return details ? localizedBreedName(details->name) : breed.identifier;
}

std::string listText(const std::vector<Pupkin>& breeds, const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < breeds.size(); ++i) {
    if (i > 0) text += ", ";
    text += names[i] + " (" + percentText(breeds[i].confidence) + ")";
  }
  return text;
}

}  // namespace

void MixedRaceTableViewCell::loadView() {
  topBreedsLabel = std::make_shared<Label>();
  connectOutlet("topBreedsLabel", topBreedsLabel);
  for (std::size_t i = 0; i < breedButtons.size(); ++i) {
    breedButtons[i] = std::make_shared<Button>();
    breedButtons[i]->setHidden(true);
    // shared_from_this needs a shared_ptr to own the row already, so this can't move into the
    // constructor. The weak pointer avoids a cycle from row to button to action and back.
    breedButtons[i]->addAction([weak = std::weak_ptr(std::static_pointer_cast<MixedRaceTableViewCell>(
                                    shared_from_this())),
                                i] {
      if (auto self = weak.lock()) self->breedTapped(i);
    });
    connectOutlet("breedButton" + std::to_string(i), breedButtons[i]);
  }
  for (std::size_t i = 0; i < breedBars.size(); ++i) {
    breedBars[i] = std::make_shared<ProgressView>();
    breedBars[i]->setHidden(true);
    breedBarNameLabels[i] = std::make_shared<Label>();
    breedBarPercentLabels[i] = std::make_shared<Label>();
    connectOutlet("breedBar" + std::to_string(i), breedBars[i]);
    connectOutlet("breedBarNameLabel" + std::to_string(i), breedBarNameLabels[i]);
    connectOutlet("breedBarPercentLabel" + std::to_string(i), breedBarPercentLabels[i]);
  }
}

void MixedRaceTableViewCell::configure(const std::vector<Pupkin>& breeds) {
  PupkinRepository repository;
  std::vector<std::string> names;
  for (const Pupkin& breed : breeds) names.push_back(displayName(breed, repository));
  if (topBreedsLabel) topBreedsLabel->setText(listText(breeds, names));
  showBars(breeds, names);

  // A page exists only for breeds the table has.
  std::size_t used = 0;
  for (const Pupkin& breed : breeds) {
    if (used == breedButtons.size()) break;
    // A skipped breed takes up no button: with the first breed unknown and the second known, the
    // second gets button 0.
    if (!repository.contains(breed.identifier)) continue;
    buttonBreeds_[used] = breed.identifier;
    if (breedButtons[used]) breedButtons[used]->setTitle(localizedBreedName(repository.displayName(breed.identifier)));
    ++used;
  }
  for (std::size_t i = 0; i < breedButtons.size(); ++i) {
    // Clearing the leftovers keeps a reused row from leading to a breed of its previous content.
    if (i >= used) buttonBreeds_[i].clear();
    if (breedButtons[i]) breedButtons[i]->setHidden(i >= used);
  }
}

// The text keeps the order it was given; the bars are drawn highest first
// whatever that order, so the longest bar always leads.
void MixedRaceTableViewCell::showBars(const std::vector<Pupkin>& breeds, const std::vector<std::string>& names) {
  std::vector<std::size_t> order(breeds.size());
  std::iota(order.begin(), order.end(), 0);
  // Indices are sorted, not the breeds, so breeds and names stay matched. Confidences 0.2, 0.5,
  // 0.5 give the order 1, 2, 0: the stable sort keeps equals as they were given.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return breeds[a].confidence > breeds[b].confidence; });
  for (std::size_t i = 0; i < breedBars.size(); ++i) {
    if (!breedBars[i]) continue;
    // With two breeds, bars 2 to 4 are hidden and also emptied, so nothing of an earlier content
    // stays in them.
    bool shown = i < order.size();
    breedBars[i]->setHidden(!shown);
    breedBars[i]->setProgress(shown ? breeds[order[i]].confidence : 0);
    breedBarNameLabels[i]->setText(shown ? names[order[i]] : "");
    breedBarPercentLabels[i]->setText(shown ? percentageText(breeds[order[i]].confidence) : "");
  }
}

void MixedRaceTableViewCell::breedTapped(std::size_t index) {
  if (index >= buttonBreeds_.size() || buttonBreeds_[index].empty()) return;
  // Holds the row through the call, in case the delegate's answer makes the table let go of it.
  auto keepAlive = shared_from_this();
  if (auto listener = delegate.lock()) listener->didTapBreed(buttonBreeds_[index]);
}

// Gives the same text as configure puts in the label, without needing a row.
std::string MixedRaceTableViewCell::topBreedsText(const std::vector<Pupkin>& breeds,
                                                  const PupkinRepository& repository) {
  std::vector<std::string> names;
  for (const Pupkin& breed : breeds) names.push_back(displayName(breed, repository));
  return listText(breeds, names);
}

std::string MixedRaceTableViewCell::percentageText(double confidence) { return percentText(confidence); }
