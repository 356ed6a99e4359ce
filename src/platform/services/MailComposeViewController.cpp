/*
 * Collects a message in a sheet, turns it into a "mailto:" address and passes that to URLOpener.
 * Subject, recipients and body may be set before or after the view loads: setters store the
 * values, and loadView() copies them into the controls. send() and cancel() both end in finish(),
 * which reports the result to the delegate or dismisses the sheet. busy_ blocks both choices
 * during the hand-off, and finished_ blocks them for good afterwards.
 */
#include "MailComposeViewController.h"

#include "AlertController.h"
#include "Localized.h"
#include "PercentEncoding.h"
#include "URLOpener.h"

namespace {

// The separator goes in once some text exists, so empty parts at the front add none.
std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// Mail wants CRLF line ends in a "mailto:" body; a lone CR or LF becomes one.
std::string withMailLineEnds(const std::string& text) {
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Steps onto the LF of a CRLF pair, so the pair counts as one line end: "a\r\nb\rc" becomes
    // "a\r\nb\r\nc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') {
      converted += "\r\n";
    } else {
      converted += text[i];
    }
  }
  return converted;
}

// A recipient percent-encoded with "@" kept, as mail applications expect.
std::optional<std::string> encodedAddress(const std::string& address) {
  // This set also encodes a comma, so "a,b" typed as one recipient becomes "a%2Cb" and cannot
  // split into two in the joined list.
  auto encoded = addingPercentEncoding(address, URLCharacterSet::urlQueryValueAllowed);
  if (!encoded) return std::nullopt;
  std::string kept;
  for (std::size_t i = 0; i < encoded->size(); ++i) {
    // A literal "%40" in the input was encoded to "%2540" above and does not match here, so just a
    // real "@" is restored.
    if (encoded->compare(i, 3, "%40") == 0) {
      kept += '@';
      i += 2;
    } else {
      kept += (*encoded)[i];
    }
  }
  return kept;
}

}  // namespace

bool MailComposeViewController::canSendMail() { return URLOpener::shared()->canOpenURL("mailto:"); }

MailComposeViewController::MailComposeViewController() : ViewController(kClassName) {}

void MailComposeViewController::loadView() {
  ViewController::loadView();
  recipientsLabel = std::make_shared<Label>();
  recipientsLabel->setText(joined(toRecipients_, ", "));
  subjectLabel = std::make_shared<Label>();
  subjectLabel->setText(subject_);
  messageView = std::make_shared<TextView>();
  messageView->setPlaceholder(localized("MailComposeViewController", "Describe the problem"));
  // From here on the text view holds the message, and pendingBody_ is no longer read or updated.
  messageView->setText(pendingBody_);
  sendButton = std::make_shared<Button>();
  sendButton->setTitle(localized("MailComposeViewController", "Send"));
  cancelButton = std::make_shared<Button>();
  cancelButton->setTitle(localized("MailComposeViewController", "Cancel"));
  connectOutlet("recipientsLabel", recipientsLabel);
  connectOutlet("subjectLabel", subjectLabel);
  connectOutlet("messageView", messageView);
  connectOutlet("sendButton", sendButton);
  connectOutlet("cancelButton", cancelButton);
  connectAction("send", &MailComposeViewController::send, sendButton);
  connectAction("cancel", &MailComposeViewController::cancel, cancelButton);
}

void MailComposeViewController::setSubject(std::string subject) {
  subject_ = std::move(subject);
  if (subjectLabel) subjectLabel->setText(subject_);
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
  toRecipients_ = std::move(recipients);
  if (recipientsLabel) recipientsLabel->setText(joined(toRecipients_, ", "));
}

// Reads what the user typed once the view exists, and the stored text before that.
std::string MailComposeViewController::messageBody() const {
  return messageView ? messageView->text() : pendingBody_;
}

void MailComposeViewController::setMessageBody(std::string body) {
  if (messageView) {
    messageView->setText(std::move(body));
  } else {
    pendingBody_ = std::move(body);
  }
}

// One piece that cannot be encoded gives up the whole address, so a message is not handed over
// with a part missing.
std::optional<std::string> MailComposeViewController::mailtoURL() const {
  std::vector<std::string> addresses;
  for (const auto& recipient : toRecipients_) {
    auto encoded = encodedAddress(recipient);
    if (!encoded) return std::nullopt;
    addresses.push_back(*encoded);
  }
  std::string url = "mailto:" + joined(addresses, ",");
  std::vector<std::string> fields;
  // Empty fields are left out. A subject "Hi & bye" gives "subject=Hi%20%26%20bye", so the "&"
  // inside it is not taken for the one that joins fields.
  if (!subject_.empty()) {
    auto encoded = addingPercentEncoding(subject_, URLCharacterSet::urlQueryValueAllowed);
    if (!encoded) return std::nullopt;
    fields.push_back("subject=" + *encoded);
  }
  std::string body = messageBody();
  if (!body.empty()) {
    // Line ends are converted before encoding, so each one reaches the address as %0D%0A.
    auto encoded = addingPercentEncoding(withMailLineEnds(body), URLCharacterSet::urlQueryValueAllowed);
    if (!encoded) return std::nullopt;
    fields.push_back("body=" + *encoded);
  }
  if (!fields.empty()) url += "?" + joined(fields, "&");
  return url;
}

void MailComposeViewController::send() {
  if (finished_ || busy_) return;
  auto url = mailtoURL();
  if (!url) {
    finish(MailComposeResult::failed, "The message could not be written as a mail address.");
    return;
  }
  // Until the mail application has it, a second Send would hand it over twice.
  setBusy(true);
  // The callback may run after the sheet is gone. A weak reference lets it do nothing then,
  // instead of keeping the sheet alive.
  auto weak = std::weak_ptr<MailComposeViewController>(
      std::static_pointer_cast<MailComposeViewController>(shared_from_this()));
  URLOpener::shared()->open(*url, [weak](bool success) {
    auto self = weak.lock();
    if (!self) return;
    // Comes before finish(): this enables the buttons again and finish() disables them. The other
    // order would leave a finished composer with live buttons.
    self->setBusy(false);
    if (success) {
      self->finish(MailComposeResult::sent, std::nullopt);
    } else {
      self->finish(MailComposeResult::failed, "The mail application could not be opened.");
    }
  });
}

void MailComposeViewController::cancel() {
  // The check for a presented controller keeps a second Cancel from stacking another question on
  // the first.
  if (finished_ || busy_ || presentedViewController()) return;
  // A message of nothing but spaces, tabs and line ends counts as unwritten and is dropped without
  // asking.
  if (messageBody().find_first_not_of(" \t\r\n") == std::string::npos) {
    finish(MailComposeResult::cancelled, std::nullopt);
    return;
  }
  // A written message is not thrown away on a stray tap.
  auto weak = std::weak_ptr<MailComposeViewController>(
      std::static_pointer_cast<MailComposeViewController>(shared_from_this()));
  auto alert = std::make_shared<AlertController>(localized("MailComposeViewController", kDiscardTitle),
                                                 localized("MailComposeViewController", "What you wrote will be lost."),
                                                 AlertControllerStyle::alert);
  alert->addAction({localized("MailComposeViewController", kDiscardAction), AlertActionStyle::destructive, [weak](const AlertAction&) {
                      auto self = weak.lock();
                      // Checked again because the answer comes later, and finish() must not report
                      // twice.
                      if (self && !self->finished_) self->finish(MailComposeResult::cancelled, std::nullopt);
                    }});
  alert->addAction({localized("MailComposeViewController", kKeepEditingAction), AlertActionStyle::cancel, nullptr});
  present(alert, true);
}

void MailComposeViewController::setBusy(bool busy) {
  busy_ = busy;
  if (sendButton) sendButton->setEnabled(!busy);
  if (cancelButton) cancelButton->setEnabled(!busy);
}

void MailComposeViewController::finish(MailComposeResult result, std::optional<std::string> error) {
  // Set before the delegate is told, so a send() or cancel() made from inside its callback returns
  // at once.
  finished_ = true;
  if (sendButton) sendButton->setEnabled(false);
  if (cancelButton) cancelButton->setEnabled(false);
  // The delegate may drop the last outside reference while dismissing. This one keeps the object
  // valid until the call returns.
  auto keepAlive = shared_from_this();
  if (auto delegate = mailComposeDelegate.lock()) {
    delegate->mailComposeControllerDidFinish(*this, result, std::move(error));
  } else {
    dismiss(true);
  }
}
