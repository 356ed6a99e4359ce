#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Localized.h"
#include "TextField.h"
#include "ViewController.h"

enum class MailComposeResult { cancelled, saved, sent, failed };

class MailComposeViewController;

// Told once when the composer is done. The delegate dismisses the composer.
class MailComposeViewControllerDelegate {
 public:
  virtual ~MailComposeViewControllerDelegate() = default;
  virtual void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                              std::optional<std::string> error) = 0;
};

// An e-mail sheet: shows the recipients and the subject, takes a message, and
// hands it to the desktop's mail application as a "mailto:" address, where
// the user sends it. "Send" reports sent once the hand-off succeeded and
// failed when it did not; "Cancel" reports cancelled, after asking whether
// to discard the message when one was written. Presented modally; main
// queue.
class MailComposeViewController : public ViewController {
 public:
  static constexpr const char* kClassName = "MailComposeViewController";

  // Whether this machine has a mail application to hand a message to.
  static bool canSendMail();

  MailComposeViewController();

  const std::string& subject() const { return subject_; }
  void setSubject(std::string subject);
  const std::vector<std::string>& toRecipients() const { return toRecipients_; }
  void setToRecipients(std::vector<std::string> recipients);
  // The message as written so far.
  std::string messageBody() const;
  void setMessageBody(std::string body);

  // Held weakly. Without one, the composer dismisses itself when done.
  std::weak_ptr<MailComposeViewControllerDelegate> mailComposeDelegate;

  // The message as a "mailto:" address: every recipient, the subject and the
  // message percent-encoded, so nothing typed can add a field or a
  // recipient. None when some text is not valid UTF-8.
  std::optional<std::string> mailtoURL() const;

  // The user's choices (the layout or a test). Neither does anything once
  // the composer is done or while the message is being handed over.
  void send();
  void cancel();

  static constexpr const char* kDiscardTitle = localizable("MailComposeViewController", "Discard this message?");
  static constexpr const char* kDiscardAction = localizable("MailComposeViewController", "Discard");
  static constexpr const char* kKeepEditingAction = localizable("MailComposeViewController", "Keep Editing");

  std::shared_ptr<Label> recipientsLabel;
  std::shared_ptr<Label> subjectLabel;
  std::shared_ptr<TextView> messageView;
  std::shared_ptr<Button> sendButton;
  std::shared_ptr<Button> cancelButton;

 protected:
  void loadView() override;

 private:
  void finish(MailComposeResult result, std::optional<std::string> error);
  void setBusy(bool busy);

  std::string subject_;
  std::vector<std::string> toRecipients_;
  std::string pendingBody_;
  bool busy_ = false;
  bool finished_ = false;
};
