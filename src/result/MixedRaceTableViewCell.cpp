#include "MixedRaceTableViewCell.h"

#include <charconv>

namespace {

// The percentage with one decimal, rounded as printf's "%.1f" rounds, but
// never with the locale's decimal comma.
std::string percentText(double confidence) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, confidence * 100, std::chars_format::fixed, 1);
  if (error != std::errc()) return "?";
  return std::string(buffer, end);
}

}  // namespace

void MixedRaceTableViewCell::loadView() {
  topBreedsLabel = std::make_shared<Label>();
  connectOutlet("topBreedsLabel", topBreedsLabel);
  for (std::size_t i = 0; i < breedButtons.size(); ++i) {
    breedButtons[i] = std::make_shared<Button>();
    breedButtons[i]->setHidden(true);
    breedButtons[i]->addAction([weak = std::weak_ptr(std::static_pointer_cast<MixedRaceTableViewCell>(
                                    shared_from_this())),
                                i] {
      if (auto self = weak.lock()) self->breedTapped(i);
    });
    connectOutlet("breedButton" + std::to_string(i), breedButtons[i]);
  }
}

void MixedRaceTableViewCell::configure(const std::vector<Pupkin>& breeds) {
  PupkinRepository repository;
  std::string text = topBreedsText(breeds, repository);
  if (topBreedsLabel) topBreedsLabel->setText(std::move(text));

  // A page exists only for breeds the table has.
  std::size_t used = 0;
  for (const Pupkin& breed : breeds) {
    if (used == breedButtons.size()) break;
    if (!repository.contains(breed.identifier)) continue;
    buttonBreeds_[used] = breed.identifier;
    if (breedButtons[used]) breedButtons[used]->setTitle(repository.displayName(breed.identifier));
    ++used;
  }
  for (std::size_t i = 0; i < breedButtons.size(); ++i) {
    if (i >= used) buttonBreeds_[i].clear();
    if (breedButtons[i]) breedButtons[i]->setHidden(i >= used);
  }
}

void MixedRaceTableViewCell::breedTapped(std::size_t index) {
  if (index >= buttonBreeds_.size() || buttonBreeds_[index].empty()) return;
  auto keepAlive = shared_from_this();
  if (auto listener = delegate.lock()) listener->didTapBreed(buttonBreeds_[index]);
}

std::string MixedRaceTableViewCell::topBreedsText(const std::vector<Pupkin>& breeds,
                                                  const PupkinRepository& repository) {
  std::string text;
  for (const Pupkin& breed : breeds) {
    auto details = repository.details(breed.identifier);
    const std::string& name = details ? details->name : breed.identifier;
    if (&breed != &breeds.front()) text += ", ";
    text += name + " (" + percentText(breed.confidence) + "%)";
  }
  return text;
}
