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
}

void MixedRaceTableViewCell::configure(const std::vector<Pupkin>& breeds) {
  PupkinRepository repository;
  std::string text = topBreedsText(breeds, repository);
  if (topBreedsLabel) topBreedsLabel->setText(std::move(text));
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
