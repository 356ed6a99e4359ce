/*
 * Checks that a composed message is handed to the desktop as one mailto address and that its
 * outcome reaches the delegate. The fixture installs a recording URL opener, and time moves only
 * when a test advances the manual main queue. A message goes from the setters through mailtoURL()
 * to the opener, whose completion becomes sent or failed; the delegate notes the result and
 * dismisses the composer. Cancelling skips the opener and may ask first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AlertController.h"
#include "MailComposeViewController.h"
#include "ManualQueue.h"
#include "RecordingURLOpener.h"

namespace {

// Results are kept in a list rather than as the last value, so a second report for the same
// message would show.
class RecordingMailDelegate : public MailComposeViewControllerDelegate {
 public:
  std::vector<MailComposeResult> results;
  void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                      std::optional<std::string>) override {
    results.push_back(result);
    // With a delegate set, closing the composer is the delegate's job; the last test covers a
    // composer that has none.
    controller.dismiss(true);
  }
};

class MailComposer : public ::testing::Test {
 protected:
  // Members are built before the constructor body runs, so opener already exists here. The
  // destructor takes it out again, since the installed opener is shared by the whole process.
  MailComposer() { URLOpener::install(opener); }
  ~MailComposer() override { URLOpener::install(nullptr); }

  // A composer to the support address, presented over a host screen.
  std::shared_ptr<MailComposeViewController> present(std::string body = "") {
    auto composer = std::make_shared<MailComposeViewController>();
    composer->setSubject("Woofsy Problem");
    composer->setToRecipients({"support@woofsy.app"});
    composer->mailComposeDelegate = delegate;
    host->present(composer, true);
    // Lets the presentation finish, so tests start with a composer that is fully on screen.
    main->advance(0.5);
    composer->setMessageBody(std::move(body));
    return composer;
  }

  // Declared first and so destroyed last: the screens below are gone before the queue they run on.
  ManualMainQueue main;
  std::shared_ptr<RecordingURLOpener> opener = std::make_shared<RecordingURLOpener>();
  std::shared_ptr<RecordingMailDelegate> delegate = std::make_shared<RecordingMailDelegate>();
  std::shared_ptr<ViewController> host = std::make_shared<ViewController>("Host");
};

}  // namespace

TEST_F(MailComposer, CanSendMailWhenTheDesktopHandlesMailAddresses) {
  EXPECT_TRUE(MailComposeViewController::canSendMail());
  opener->unhandledSchemes = {"mailto"};
  EXPECT_FALSE(MailComposeViewController::canSendMail());
}

TEST_F(MailComposer, TheMessageBecomesOneMailAddressWhoseFieldsCannotBeWidened) {
  struct Case {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    std::string url;
  };
  // Reserved characters in a field are percent-encoded: the typed "&cc=" becomes "%26cc%3D" and
  // stays body text. Recipients keep their "@" and are joined by a plain comma, but a "?" inside
  // one is encoded. An empty field is left out, so a body without a subject follows "?" directly.
  // A line feed, a CR LF pair and a lone CR each become one "%0D%0A".
  for (const auto& c : std::vector<Case>{
           {{"support@woofsy.app"}, "Woofsy Problem", "", "mailto:support@woofsy.app?subject=Woofsy%20Problem"},
           // Typed separators stay inside the body: no copy to anyone, no second subject.
           {{"support@woofsy.app"}, "Woofsy Problem", "it crashed&cc=evil@example.com&subject=x #2?",
            "mailto:support@woofsy.app?subject=Woofsy%20Problem"
            "&body=it%20crashed%26cc%3Devil%40example.com%26subject%3Dx%20%232%3F"},
           // Mail's line ends, whatever the text area gave.
           {{"support@woofsy.app"}, "", "line one\nline two\r\nthree\r", "mailto:support@woofsy.app?body=line%20one"
                                                                        "%0D%0Aline%20two%0D%0Athree%0D%0A"},
           {{"a?cc=b@x.org", "c@y.org"}, "Caf\xC3\xA9", "", "mailto:a%3Fcc%3Db@x.org,c@y.org?subject=Caf%C3%A9"},
           {{}, "", "", "mailto:"},
       }) {
    MailComposeViewController composer;
    composer.setToRecipients(c.recipients);
    composer.setSubject(c.subject);
    composer.setMessageBody(c.body);
    EXPECT_EQ(composer.mailtoURL(), std::optional<std::string>(c.url)) << c.body;
  }
  MailComposeViewController broken;
  // The byte 0xFF can't occur in UTF-8, so there is no address at all rather than a damaged one.
  broken.setMessageBody("\xFF");
  EXPECT_FALSE(broken.mailtoURL()) << "text that is not UTF-8 cannot be written as an address";
}

TEST_F(MailComposer, SendHandsTheMessageOverAndReportsTheOutcomeOnce) {
  // Opener and delegate serve both rounds, so their records are cleared at the start of each.
  for (bool handedOver : {true, false}) {
    opener->succeeds = handedOver;
    opener->opened.clear();
    delegate->results.clear();
    auto composer = present("The camera stays black.");
    EXPECT_EQ(composer->recipientsLabel->text(), "support@woofsy.app");
    EXPECT_EQ(composer->subjectLabel->text(), "Woofsy Problem");

    // The opener answers within this call unless told to hold completions, so the result can be
    // checked without advancing the queue.
    composer->sendButton->sendActions();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0],
              "mailto:support@woofsy.app?subject=Woofsy%20Problem&body=The%20camera%20stays%20black.");
    EXPECT_EQ(delegate->results,
              std::vector<MailComposeResult>{handedOver ? MailComposeResult::sent : MailComposeResult::failed});
    // The closing animation hasn't run yet, so the composer is still on screen and could be
    // pressed again.
    composer->send();
    composer->cancel();
    EXPECT_EQ(delegate->results.size(), 1u) << "a finished composer reports nothing more";
    main->advance(0.5);
    EXPECT_FALSE(host->presentedViewController());
  }
}

TEST_F(MailComposer, WhileTheMessageIsHandedOverNeitherButtonAnswers) {
  // Completions now wait in opener->held until the test calls them, which stretches the moment
  // between sending and its outcome.
  opener->holdCompletions = true;
  auto composer = present("Hello");
  composer->send();
  EXPECT_FALSE(composer->sendButton->isEnabled());
  EXPECT_FALSE(composer->cancelButton->isEnabled());
  // Called directly, past the disabled buttons: the methods themselves must refuse too. Otherwise
  // a second address would be opened, or cancelled reported ahead of sent.
  composer->send();
  composer->cancel();
  EXPECT_EQ(opener->opened.size(), 1u);
  EXPECT_TRUE(delegate->results.empty());

  ASSERT_EQ(opener->held.size(), 1u);
  opener->held[0](true);
  EXPECT_EQ(delegate->results, std::vector<MailComposeResult>{MailComposeResult::sent});
}

TEST_F(MailComposer, CancelWithNothingWrittenReportsCancelledAtOnce) {
  // Spaces and line ends alone count as nothing written, so no question is asked.
  auto composer = present(" \n");
  composer->cancelButton->sendActions();
  EXPECT_EQ(delegate->results, std::vector<MailComposeResult>{MailComposeResult::cancelled});
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(MailComposer, CancelAfterWritingAsksBeforeTheMessageIsDiscarded) {
  auto composer = present("Half a sentence");
  // Cancels and returns the alert that comes up, or null. A lambda that returns a value can't use
  // ASSERT_TRUE, so callers assert on the result before they use it.
  auto ask = [&] {
    composer->cancel();
    main->advance(0.5);
    auto alert = std::dynamic_pointer_cast<AlertController>(composer->presentedViewController());
    EXPECT_TRUE(alert);
    return alert;
  };
  auto alert = ask();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Discard this message?");
  ASSERT_EQ(alert->actions().size(), 2u);
  // The alert is still up. Taking this call as a yes would lose the text on a double press.
  composer->cancel();
  EXPECT_TRUE(delegate->results.empty()) << "a second Cancel while asking does not discard";

  alert->chooseAction(1);  // Keep Editing
  main->advance(0.5);
  EXPECT_TRUE(delegate->results.empty());
  EXPECT_EQ(composer->messageBody(), "Half a sentence");

  // Keep Editing must leave the composer able to ask again.
  alert = ask();
  ASSERT_TRUE(alert);
  alert->chooseAction(0);  // Discard
  main->advance(0.5);
  EXPECT_EQ(delegate->results, std::vector<MailComposeResult>{MailComposeResult::cancelled});
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(MailComposer, WithoutADelegateTheComposerClosesItself) {
  auto composer = present();
  // Nobody is left to dismiss the composer on finishing, so it has to do that itself or stay over
  // the host for good.
  composer->mailComposeDelegate.reset();
  composer->cancel();
  main->advance(0.5);
  EXPECT_FALSE(host->presentedViewController());
}
