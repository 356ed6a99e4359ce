/*
 * Steps through a fixed list of pages on a single set of controls. The constructor builds the
 * pages, loadView() makes empty controls and viewDidLoad() fills them with page 0. Each press, by
 * button or key, reaches continueTapped(), which advances currentPage and then either redraws
 * through showCurrentPage() or, past the last page, tells the delegate.
 */
#include "OnboardingViewControllerV2.h"

#include "Console.h"
#include "Localized.h"
#include "QRAnalytics.h"
#include "UserSettings.h"

namespace {

// Relies on Console::fatal() not returning, since the image is dereferenced right after it.
Image requiredImage(const char* name) {
  auto image = Image::named(name);
  if (!image) Console::fatal(std::string("missing onboarding picture ") + name);
  return *image;
}

// Texts are translated here, once per screen, so later language changes do not reach them. The
// order is the display order, and the last page's button reads "Start" because its press finishes.
std::vector<OnboardingViewControllerV2::OnboardingPage> makePages() {
  return {
      {localized("OnboardingViewControllerV2", "Welcome to Woofsy"),
       localized("OnboardingViewControllerV2", "The easiest way to identify dog breeds!"),
       localized("OnboardingViewControllerV2", "Continue"), requiredImage("Intro1")},
      {localized("OnboardingViewControllerV2", "Connect with your dog"),
       localized("OnboardingViewControllerV2",
                 "Get to know more about your dog's breed and explore the fascinating world of your best friend"),
       localized("OnboardingViewControllerV2", "Continue"), requiredImage("Intro2")},
      {localized("OnboardingViewControllerV2", "Turn heads and have fun"),
       localized("OnboardingViewControllerV2",
                 "Use the Attention Whistle to capture your dog's attention for the perfect picture"),
       localized("OnboardingViewControllerV2", "Start"), requiredImage("Intro3")},
  };
}

}  // namespace

OnboardingViewControllerV2::OnboardingViewControllerV2() : ViewController(kClassName), pages(makePages()) {}

void OnboardingViewControllerV2::loadView() {
  ViewController::loadView();
  // The controls must exist before viewDidLoad() runs, because showCurrentPage() uses them
  // unchecked.
  backgroundImageView = std::make_shared<ImageView>();
  overlayView = std::make_shared<View>();
  continueButton = std::make_shared<Button>();
  descriptionLabel = std::make_shared<Label>();
  titleLabel = std::make_shared<Label>();
  connectOutlet("backgroundImageView", backgroundImageView);
  connectOutlet("overlayView", overlayView);
  connectOutlet("continueButton", continueButton);
  connectOutlet("descriptionLabel", descriptionLabel);
  connectOutlet("titleLabel", titleLabel);
  connectAction("continueTapped", &OnboardingViewControllerV2::continueTapped, continueButton);
}

void OnboardingViewControllerV2::viewDidLoad() {
  ViewController::viewDidLoad();
  feedbackGenerator.prepare();
  showCurrentPage();
}

void OnboardingViewControllerV2::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // Runs at every appearance: a second one would log the event again, while setting the flag again
  // changes nothing.
  QRAnalytics::log("started_tutorial");
  auto& settings = UserSettings::shared();
  settings.userDefaults->set(true, settings.didShowOnboardingKey);
}

void OnboardingViewControllerV2::continueTapped() {
  // With three pages, the first two presses give 1 and 2 and show those pages; the third gives 3,
  // which equals pages.size(), and finishes.
  currentPage += 1;
  feedbackGenerator.impactOccurred();
  if (currentPage < static_cast<int>(pages.size())) {
    showCurrentPage();
    return;
  }
  // The key commands test this same state, so neither button nor keys can tell the delegate twice.
  continueButton->setEnabled(false);
  if (auto strongDelegate = delegate.lock()) strongDelegate->onboardingDidFinish();
}

void OnboardingViewControllerV2::showCurrentPage() {
  // at() throws on a bad index instead of reading past the end; continueTapped() checks the range
  // before it calls here.
  const OnboardingPage& page = pages.at(static_cast<std::size_t>(currentPage));
  // shared_from_this() needs an existing shared_ptr owner, so this method cannot be called from
  // the constructor.
  auto weakSelf = std::weak_ptr<OnboardingViewControllerV2>(
      std::static_pointer_cast<OnboardingViewControllerV2>(shared_from_this()));
  constexpr auto kDissolve = AnimationOptions::transitionCrossDissolve;

  // Each closure owns a copy of its value and holds the screen weakly, so it neither keeps the
  // screen alive nor fails if the screen has gone.
  View::transition(backgroundImageView, kPageTransitionDuration, kDissolve, [weakSelf, image = page.image] {
    if (auto self = weakSelf.lock()) self->backgroundImageView->setImage(image);
  });
  View::transition(titleLabel, kPageTransitionDuration, kDissolve, [weakSelf, title = page.title] {
    if (auto self = weakSelf.lock()) self->titleLabel->setText(title);
  });
  View::transition(descriptionLabel, kPageTransitionDuration, kDissolve, [weakSelf, message = page.message] {
    if (auto self = weakSelf.lock()) self->descriptionLabel->setText(message);
  });
  View::transition(continueButton, kPageTransitionDuration, kDissolve, [weakSelf, title = page.buttonTitle] {
    if (auto self = weakSelf.lock()) self->continueButton->setTitle(title, ControlState::normal);
  });
}

std::vector<KeyCommand> OnboardingViewControllerV2::keyCommands() {
  // Only while the button can be pressed: the last page's press finishes once.
  auto next = [weak = weak_from_this()] {
    // A screen that has gone locks to null, and the cast keeps it null, so the next check covers
    // that case as well.
    auto self = std::static_pointer_cast<OnboardingViewControllerV2>(weak.lock());
    if (self && self->continueButton->isEnabled()) self->continueTapped();
  };
  return {{KeyInput::space, kKeyModifierNone, localized("OnboardingViewControllerV2", "Continue"), next},
          {KeyInput::enter, kKeyModifierNone, localized("OnboardingViewControllerV2", "Continue"), next}};
}
