/*
 * Shows a question with two answers and passes the tapped one to the closure supplied by the
 * presenter. presentFrom() moves the closures into a new form, loadView() creates the controls and
 * registers them by name, and a tap disables both buttons before it calls its closure. Nothing
 * here enables the buttons again, so a form serves one answer.
 */
#include "FeedbackFormViewController.h"

#include "Localized.h"

void FeedbackFormViewController::presentFrom(const std::shared_ptr<ViewController>& presenter,
                                             Dependencies dependencies) {
  // Without a presenter the request is dropped and neither closure ever runs.
  if (!presenter) return;
  presenter->present(std::make_shared<FeedbackFormViewController>(std::move(dependencies)), true);
}

// Inside the parentheses the name means the parameter, outside them the member.
FeedbackFormViewController::FeedbackFormViewController(Dependencies dependencies)
    : ViewController(kClassName), dependencies(std::move(dependencies)) {}

void FeedbackFormViewController::loadView() {
  ViewController::loadView();
  questionLabel = std::make_shared<Label>();
  // The name goes in after the lookup, so one translation key serves any product: "Woofsy" gives
  // "Do you enjoy Woofsy?".
  questionLabel->setText(
      withArguments(localized("FeedbackFormViewController", "Do you enjoy %1?"), {dependencies.productName}));
  messageLabel = std::make_shared<Label>();
  messageLabel->setText(withArguments(localized("FeedbackFormViewController", "Your answer helps us make %1 better."),
                                      {dependencies.productName}));
  favourableButton = std::make_shared<Button>();
  favourableButton->setTitle(localized("FeedbackFormViewController", "Yes, I love it!"));
  unfavourableButton = std::make_shared<Button>();
  unfavourableButton->setTitle(localized("FeedbackFormViewController", "Not really"));
  connectOutlet("questionLabel", questionLabel);
  connectOutlet("messageLabel", messageLabel);
  connectOutlet("favourableButton", favourableButton);
  connectOutlet("unfavourableButton", unfavourableButton);
  connectAction("favourableTapped", &FeedbackFormViewController::favourableTapped, favourableButton);
  connectAction("unfavourableTapped", &FeedbackFormViewController::unfavourableTapped, unfavourableButton);
}

void FeedbackFormViewController::favourableTapped() {
  // One answer per form: the action closes it, and a second tap while it
  // closes must not answer again.
  favourableButton->setEnabled(false);
  unfavourableButton->setEnabled(false);
  // Calling an empty std::function throws, so a missing answer is skipped.
  if (dependencies.favourableAnswer) dependencies.favourableAnswer();
}

void FeedbackFormViewController::unfavourableTapped() {
  favourableButton->setEnabled(false);
  unfavourableButton->setEnabled(false);
  if (dependencies.unfavourableAnswer) dependencies.unfavourableAnswer();
}
