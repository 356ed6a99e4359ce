/*
 * Leads from a photo named on the command line to its result screen or an alert. openPhoto decodes
 * the file on the queue that calls it, classifies the pixels in a background task, and returns to
 * the main queue before touching any screen. handle then pushes the result or reports that there
 * is none. The tasks hold the navigation controller weakly, so work that outlives it ends without
 * showing anything.
 */
#include "PhotoLaunch.h"

#include "AlertController.h"
#include "BreedClassifier.h"
#include "DispatchQueue.h"
#include "Localized.h"
#include "NavigationController.h"
#include "ScanResultViewController.h"
#include "StillImage.h"

namespace PhotoLaunch {

namespace {

void showAlert(const std::weak_ptr<NavigationController>& weak, const std::string& title, const std::string& message) {
  auto navigation = weak.lock();
  if (!navigation) return;
  auto alert = std::make_shared<AlertController>(title, message, AlertControllerStyle::alert);
  alert->addAction({localized("PhotoLaunch", "OK"), AlertActionStyle::defaultStyle, nullptr});
  // An empty navigation stack has no top screen, so the controller itself presents.
  auto host = navigation->topViewController() ? navigation->topViewController() : navigation;
  host->present(alert, true);
}

void showNoResultsAlert(const std::weak_ptr<NavigationController>& weak) {
  showAlert(weak, localized("PhotoLaunch", "No Results"),
            localized("PhotoLaunch", "It wasn't possible to find a Dog on this image. Try with another one."));
}

void handle(const std::weak_ptr<NavigationController>& weak, std::optional<ScanResult> result,
            const std::filesystem::path& photo) {
  if (!result) {
    showNoResultsAlert(weak);
    return;
  }
  auto navigation = weak.lock();
  if (!navigation) return;
  auto screen = std::make_shared<ScanResultViewController>(std::move(*result));
  screen->keepInHistory(ScanSource::photo(photo));
  navigation->pushViewController(screen, true);
}

}  // namespace

std::optional<std::filesystem::path> photoArgument(const std::vector<std::string>& arguments) {
  std::optional<std::filesystem::path> photo;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A trailing --photo with no value is passed over and keeps what an earlier option gave. The
    // ++i consumes the value, so a file called "--photo" is not read as another option.
    if ((argument == "--photo" || argument == "-photo") && i + 1 < arguments.size()) {
      photo = arguments[++i];
    } else if (argument.rfind("--photo=", 0) == 0) {
      // 8 is the length of "--photo=": "--photo=a.jpg" gives "a.jpg", and nothing after the sign
      // gives an empty path, not none.
      photo = argument.substr(8);
    }
  }
  return photo;
}

void openPhoto(const std::filesystem::path& photo, const std::shared_ptr<NavigationController>& navigation) {
  std::weak_ptr<NavigationController> weak = navigation;
  auto image = StillImage::contentsOfFile(photo);
  if (!image) {
    // Not a photo without a dog: say what is wrong with the file itself.
    std::string title = localized("StillImage", StillImage::headline(image.error()));
    std::string message = photo.filename().string() + ": " + image.error().message;
    DispatchQueue::main()->async([weak, title, message] { showAlert(weak, title, message); });
    return;
  }
  auto buffer = BreedClassifier::pixelBuffer(*image);
  // A picture that yields no buffer ends in the same alert as a photo without a dog.
  if (!buffer) {
    DispatchQueue::main()->async([weak, photo] { handle(weak, std::nullopt, photo); });
    return;
  }
  // Made and run off the main queue, so the window answers (and closes)
  // while the models load and the photo is classified; the classifier lives
  // as long as the task: the whole pipeline runs before classify() returns.
  DispatchQueue::userInitiated()->async([weak, photo, buffer] {
    auto classifier = BreedClassifier::create();
    classifier->classify(buffer, false, [weak, photo](std::optional<ScanResult> result) {
      // mutable lets the captured result be moved on to handle; a const capture would be copied
      // instead.
      DispatchQueue::main()->async(
          [weak, photo, result = std::move(result)]() mutable { handle(weak, std::move(result), photo); });
    });
  });
}

}  // namespace PhotoLaunch
