/*
 * Fills the storyboard "Samples" with factories for screens made from fixed content.
 * registerSampleScreens hands over lambdas and builds no screen itself; each call of a lambda
 * makes a fresh one. The lambdas capture nothing, so the entries share no state with one another
 * through this code.
 */
#include "SampleScreens.h"

#include "ActivityViewController.h"
#include "AlertController.h"
#include "BreedBrowserViewController.h"
#include "BreedCompareViewController.h"
#include "BreedPageViewController.h"
#include "ChoiceListViewController.h"
#include "Bundle.h"
#include "FeedbackFormViewController.h"
#include "FileChooserViewController.h"
#include "GalleryViewController.h"
#include "ImagePickerController.h"
#include "MailComposeViewController.h"
#include "PixelBuffer.h"
#include "ScanResultViewController.h"
#include "Storyboard.h"

namespace {

// Only the breeds differ between calls; the picture is a new 64 by 64 buffer each time, with no
// pixels drawn into it here.
ScanResult sampleResult(std::vector<Pupkin> breeds) {
  std::shared_ptr<PixelBuffer> picture = PixelBuffer::create(64, 64, PixelFormat::BGRA32);
  return ScanResult(std::move(breeds), picture);
}

}  // namespace

void registerSampleScreens() {
  auto& samples = Storyboard::named("Samples");
  // The result samples are one class in four states, so each has a name of its own; the class name
  // could not tell them apart.
  samples.registerViewController("ConfidentResult", [] {
    return std::make_shared<ScanResultViewController>(sampleResult({{"beagle", 0.93}, {"basset", 0.05}}));
  });
  // The shares add up to 1 (0.4 + 0.3 + 0.2 + 0.06 + 0.04) and none reaches one half, where the
  // confident sample has 0.93 for its first breed.
  samples.registerViewController("MixedResult", [] {
    return std::make_shared<ScanResultViewController>(
        sampleResult({{"beagle", 0.4}, {"basset", 0.3}, {"whippet", 0.2}, {"bloodhound", 0.06}, {"pug", 0.04}}));
  });
  samples.registerViewController("KeptResult", [] {
    auto screen = std::make_shared<ScanResultViewController>(sampleResult({{"beagle", 0.93}, {"basset", 0.05}}));
    // The correction names a breed that is not among the sample's own two, so the kept answer
    // differs from the guessed breeds.
    screen->showHistoryEntry(1, HistoryCorrection{"harrier"});
    return screen;
  });
  samples.registerViewController("SeveralDogsResult", [] {
    std::vector<Pupkin> beagle{{"beagle", 0.93}, {"basset", 0.05}}, pug{{"pug", 0.5}, {"boxer", 0.3}};
    // The result as a whole carries the same breeds as the first dog, while the second dog has a
    // list of its own.
    auto screen = std::make_shared<ScanResultViewController>(
        sampleResult(beagle).withDogs({{{2, 10, 30, 40, 0.6}, beagle}, {{36, 12, 24, 30, 0.4}, pug}}));
    // dogPicker is used straight after construction, so the screen's constructor must already have
    // made it.
    screen->dogPicker->select(1);
    return screen;
  });
  samples.registerViewController("CorrectionBrowser", [] {
    return std::make_shared<BreedBrowserViewController>(BreedBrowserViewController::Purpose::correct);
  });
  samples.registerViewController(BreedPageViewController::kClassName,
                                 [] { return std::make_shared<BreedPageViewController>("bernese_mountain_dog"); });
  samples.registerViewController(BreedCompareViewController::kClassName, [] {
    return std::make_shared<BreedCompareViewController>("bernese_mountain_dog", "saint_bernard");
  });
  samples.registerViewController(ChoiceListViewController::kClassName, [] {
    return std::make_shared<ChoiceListViewController>("Origin", std::vector<std::string>{"Any origin", "England"}, 0,
                                                      nullptr);
  });
  samples.registerViewController("AlertController", [] {
    auto alert = std::make_shared<AlertController>("Title", "Message", AlertControllerStyle::alert);
    alert->addAction({"OK", AlertActionStyle::defaultStyle, nullptr});
    return alert;
  });
  samples.registerViewController(FeedbackFormViewController::kClassName, [] {
    return std::make_shared<FeedbackFormViewController>(FeedbackFormViewController::Dependencies{"Woofsy", {}, {}});
  });
  samples.registerViewController(ImagePickerController::kClassName,
                                 [] { return std::make_shared<ImagePickerController>(); });
  samples.registerViewController(FileChooserViewController::kClassName,
                                 [] { return std::make_shared<FileChooserViewController>(FileChooserMode::save); });
  samples.registerViewController(ActivityViewController::kClassName, [] {
    return std::make_shared<ActivityViewController>(
        std::vector<std::filesystem::path>{Bundle::main().resourcePath() / "Intro1.png"});
  });
  samples.registerViewController(MailComposeViewController::kClassName,
                                 [] { return std::make_shared<MailComposeViewController>(); });
  samples.registerViewController(GalleryViewController::kClassName, [] {
    // An empty weak_ptr locks to null, as one does whose data source is gone, so the viewer has to
    // build its layout without any items from a source.
    return std::make_shared<GalleryViewController>(0, std::weak_ptr<GalleryItemsDataSource>());
  });
}
