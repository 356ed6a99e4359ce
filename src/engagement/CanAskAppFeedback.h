#pragma once

#include <memory>
#include <optional>
#include <string>

class ViewController;

// A screen that can ask the user, once per install, whether they enjoy the
// app: a favourable answer leads to the store-review prompt, an unfavourable
// one to a new support e-mail. One implementation serves every adopter; the
// adopter only says which screen presents the form. Main queue only.
class CanAskAppFeedback {
 public:
  static constexpr const char* kProductName = "Woofsy";
  static constexpr const char* kSupportSubject = "Support Request for Woofsy";

  virtual ~CanAskAppFeedback() = default;

  // Presents the feedback form over the adopting screen unless it was ever
  // presented before (the flag is set before the form shows).
  void askAppFeedback();
  // Hands a new support e-mail ("mailto:" with the subject) to the desktop,
  // or prints "Failed to open mail" when nothing here can take it.
  void openSupportMail();

  // The "mailto:" address openSupportMail() opens, percent-encoded for a
  // query; none when it cannot be encoded.
  static std::optional<std::string> supportMailURL();

 protected:
  // The adopting screen; the form's answers hold it weakly.
  virtual std::shared_ptr<ViewController> feedbackPresenter() = 0;
};
