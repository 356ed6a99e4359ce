// The two-stage pipeline with stand-in models: which verdicts and results
// reach the caller and the delegate, and when.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BreedClassifier.h"
#include "MLPredictionOptions.h"
#include "ManualQueue.h"
#include "StubModel.h"

namespace {

// The second string of a pair is the label compared with the general model's labels.
const std::vector<ResnetTitle> kDogTable = {{"n02088364", "beagle"}, {"n02099712", "Labrador retriever"}};
// The "beagle" in sixth place is deliberate: it is in the dog table but lies behind the five
// labels that count, so the verdict is still "no dog".
const std::vector<std::string> kNoDogLabels = {"tabby", "tiger cat", "Egyptian cat", "lynx", "Persian cat", "beagle"};

// Records the verdicts it receives. When `log` is set, they also go into a list shared with the
// test, so their order can be compared with other events.
struct Delegate final : BreedClassifierDelegate {
  void dogPresenceUpdated(bool isDogPresent) override {
    verdicts.push_back(isDogPresent);
    if (log) log->push_back(isDogPresent ? "presence true" : "presence false");
  }
  std::vector<bool> verdicts;
  std::vector<std::string>* log = nullptr;
};

std::shared_ptr<PixelBuffer> picture() { return PixelBuffer::create(8, 6, PixelFormat::BGRA32); }

class BreedClassifierTest : public ::testing::Test {
 protected:
  // Keeps both stubs in the fixture, so tests can read how often each was evaluated or hook into
  // an evaluation. The order changes on the way: this helper takes the general model first, while
  // create() takes the table, the breed model and then the general one.
  std::shared_ptr<BreedClassifier> makeClassifier(std::shared_ptr<StubModel> general, std::shared_ptr<StubModel> breed) {
    resnet = general;
    breeds = breed;
    auto classifier = BreedClassifier::create({kDogTable, breed, general});
    classifier->setDelegate(delegate);
    return classifier;
  }

  // `calls` separates two cases that look alike in `result`: a completion called without a result
  // (1 call) and a completion never called (0 calls).
  struct Outcome {
    int calls = 0;
    std::optional<ScanResult> result;
  };
  // The completion captures the local `outcome` by reference, which works only because it runs
  // before classify() returns. A completion that came later would write to a dead variable.
  Outcome classify(BreedClassifier& classifier, bool notifyDelegate,
                   std::shared_ptr<const PixelBuffer> buffer = picture()) {
    Outcome outcome;
    classifier.classify(buffer, notifyDelegate, [&](std::optional<ScanResult> result) {
      ++outcome.calls;
      outcome.result = std::move(result);
    });
    return outcome;
  }

  // Stands in for the main queue and runs nothing by itself: queued notifications wait until a
  // test calls runUntilIdle(), so tests can look at the state before and after.
  ManualMainQueue main;
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
  std::shared_ptr<StubModel> resnet;
  std::shared_ptr<StubModel> breeds;
};

TEST_F(BreedClassifierTest, ADogLabelAmongTheFirstFiveGeneralLabelsMakesTheImageADog) {
  // Moves "beagle" from first to sixth place. At place 4 it is the fifth label and still counts;
  // at place 5 it is the sixth, the image is no dog, and the breed model must not be evaluated.
  for (std::size_t place = 0; place < 6; ++place) {
    std::vector<std::string> labels = {"tabby", "tiger cat", "Egyptian cat", "lynx", "Persian cat", "cougar"};
    labels.insert(labels.begin() + long(place), "beagle");
    auto classifier = makeClassifier(StubModel::answering(labels), StubModel::answering({"beagle", "basset"}));
    auto outcome = classify(*classifier, true);
    main->runUntilIdle();
    const bool dog = place < 5;
    SCOPED_TRACE("dog label in place " + std::to_string(place + 1));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result.has_value(), dog);
    EXPECT_EQ(breeds->evaluations, dog ? 1 : 0);
    // One delegate collects the verdicts of all rounds, so only the last one belongs to this
    // image.
    EXPECT_EQ(delegate->verdicts.back(), dog);
  }
}

TEST_F(BreedClassifierTest, LabelsMatchExactlyButUnicodeNormalisationDoesNotMatter) {
  struct Case {
    std::string tableLabel;
    std::string modelLabel;
    bool dog;
  };
  // A different case or a trailing space makes a different label. The accented pairs differ in
  // their bytes (C3 A9 against 65 CC 81) but are the same text once normalised, and they must
  // match whichever side holds the composed form.
  for (const auto& [tableLabel, modelLabel, dog] : std::vector<Case>{
           {"beagle", "beagle", true},
           {"beagle", "Beagle", false},
           {"beagle", "beagle ", false},
           {"Pomeranian\xC3\xA9", "Pomeranian" "e\xCC\x81", true},  // composed vs decomposed é
           {"Pomeranian" "e\xCC\x81", "Pomeranian\xC3\xA9", true},
       }) {
    // Built directly rather than with makeClassifier(), because each case needs its own table; no
    // delegate is needed, as only the result is checked.
    auto classifier = BreedClassifier::create(
        {{{"id", tableLabel}}, StubModel::answering({"beagle"}), StubModel::answering({modelLabel})});
    EXPECT_EQ(classify(*classifier, false).result.has_value(), dog) << tableLabel << " vs " << modelLabel;
  }
}

TEST_F(BreedClassifierTest, WithoutNotifyDelegateTheDelegateIsNeverCalled) {
  // Covers both verdicts, since a dog and a non-dog picture take different paths through the
  // classifier.
  for (const auto& labels : {std::vector<std::string>{"beagle"}, kNoDogLabels}) {
    auto classifier = makeClassifier(StubModel::answering(labels), StubModel::answering({"beagle"}));
    classify(*classifier, false);
    main->runUntilIdle();
  }
  EXPECT_TRUE(delegate->verdicts.empty());
}

TEST_F(BreedClassifierTest, NoDogGivesOneFalseNotificationAndThenNoResult) {
  auto classifier = makeClassifier(StubModel::answering(kNoDogLabels), StubModel::answering({"beagle"}));
  auto outcome = classify(*classifier, true);
  // The completion comes synchronously; the verdict waits for the main queue.
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.result);
  EXPECT_TRUE(delegate->verdicts.empty());
  main->runUntilIdle();
  EXPECT_EQ(delegate->verdicts, std::vector<bool>{false});
  // The breed stage is skipped altogether when the general stage finds no dog.
  EXPECT_EQ(breeds->evaluations, 0);
}

TEST_F(BreedClassifierTest, TheVerdictReachesTheMainQueueBeforeTheResultOfTheSameImage) {
  auto classifier = makeClassifier(StubModel::answering({"beagle"}), StubModel::answering({"beagle", "basset"}));
  std::vector<std::string> log;
  // The delegate and the completion write to the same log, which makes their order visible.
  delegate->log = &log;
  classifier->classify(picture(), true, [&](std::optional<ScanResult> result) {
    // As the scan screen does: hand the result to the main queue.
    DispatchQueue::main()->async([&log, found = result.has_value()] { log.push_back(found ? "result" : "none"); });
  });
  main->runUntilIdle();
  // The verdict must already be queued when the completion runs. If it were queued afterwards,
  // "result" would come first here.
  EXPECT_EQ(log, (std::vector<std::string>{"presence true", "result"}));
}

TEST_F(BreedClassifierTest, TheDelegateIsReadWhenTheNotificationRunsAndHeldWeakly) {
  auto classifier = makeClassifier(StubModel::answering({"beagle"}), StubModel::answering({"beagle"}));
  // The classifier has no delegate while it classifies, yet the notification is queued all the
  // same.
  classifier->setDelegate({});
  classify(*classifier, true);
  classifier->setDelegate(delegate);  // set after classify, before the main queue runs
  main->runUntilIdle();
  // The delegate set after classify() receives the verdict, so it is looked up when the queued
  // task runs and not when the task is made.
  EXPECT_EQ(delegate->verdicts, std::vector<bool>{true});

  auto shortLived = std::make_shared<Delegate>();
  classifier->setDelegate(shortLived);
  // Queues a notification while the delegate is alive; its last owner then lets go before the
  // queue runs. The task has to cope with a delegate that no longer exists.
  classify(*classifier, true);
  std::weak_ptr<Delegate> gone = shortLived;
  shortLived.reset();
  EXPECT_TRUE(gone.expired());  // the classifier did not keep it alive
  EXPECT_NO_FATAL_FAILURE(main->runUntilIdle());
}

TEST_F(BreedClassifierTest, AMissingModelGivesNoResultAtOnceWithoutAnyNotification) {
  struct Case {
    bool breedModel;
    bool generalModel;
  };
  // Either model missing is enough, so the cases are: no breed model, no general model, and
  // neither.
  for (auto [hasBreedModel, hasGeneralModel] : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    auto general = StubModel::answering({"beagle"});
    auto breed = StubModel::answering({"beagle"});
    auto classifier = BreedClassifier::create(
        {kDogTable, hasBreedModel ? breed : nullptr, hasGeneralModel ? general : nullptr});
    classifier->setDelegate(delegate);
    auto outcome = classify(*classifier, true);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.result);
    // The model that is present must not be evaluated either: the check for both comes before any
    // work.
    EXPECT_EQ(general->evaluations + breed->evaluations, 0);
    // The queue is looked at before it runs, which shows that no notification was even queued,
    // rather than queued and then dropped.
    EXPECT_FALSE(main->hasPendingTasks());
  }
  main->runUntilIdle();
  EXPECT_TRUE(delegate->verdicts.empty());
}

TEST_F(BreedClassifierTest, AnUnusableBreedAnswerGivesNoResultAfterTheTrueVerdict) {
  // Placed between two valid classifications below, so one element of the wrong type is enough to
  // make the whole answer unusable; the valid ones are not returned on their own.
  auto foreign = std::make_shared<VNObservation>(0.2f);  // not a classification
  auto list = StubModel::observations({"beagle", "basset"});
  std::vector<std::pair<std::string, VNModelEvaluation>> cases = {
      {"foreign element", VNModelEvaluation(std::vector{list[0], foreign, list[1]})},
      {"empty list", VNModelEvaluation(std::vector<std::shared_ptr<VNObservation>>{})},
      {"no list", VNModelEvaluation(Error{Error::Kind::internal, "model failed"})},
  };
  for (const auto& [name, answer] : cases) {
    auto classifier = makeClassifier(StubModel::answering({"beagle"}), std::make_shared<StubModel>(answer));
    auto outcome = classify(*classifier, true);
    main->runUntilIdle();
    EXPECT_EQ(outcome.calls, 1) << name;
    EXPECT_FALSE(outcome.result) << name;
    // The general stage had already found a dog, so its verdict stands although the breed stage
    // gave nothing.
    EXPECT_EQ(delegate->verdicts.back(), true) << name;
  }
}

// A failed general model is not the same as "no dog". A list without dog labels produces a false
// verdict, while an answer without a list must leave the delegate uninformed.
TEST_F(BreedClassifierTest, AGeneralAnswerWithoutAnyListGivesNoResultAndNoNotification) {
  auto classifier = makeClassifier(std::make_shared<StubModel>(VNModelEvaluation(Error{Error::Kind::internal, "broken"})),
                                   StubModel::answering({"beagle"}));
  auto outcome = classify(*classifier, true);
  main->runUntilIdle();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.result);
  EXPECT_TRUE(delegate->verdicts.empty());
}

TEST_F(BreedClassifierTest, AnUnusablePictureGivesNoResult) {
  // The real models refuse it; the handler reports the error to the request.
  auto classifier = makeClassifier(StubModel::answering({"beagle"}), StubModel::answering({"beagle"}));
  auto outcome = classify(*classifier, true, std::make_shared<PixelBuffer>(4, 4, 8, PixelFormat::BGRA32));
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.result);
  // The picture is refused before the stub is asked, so the stub's "beagle" answer cannot turn
  // into a result.
  EXPECT_EQ(resnet->evaluations, 0);
  // A null picture still has to complete exactly once, so a caller waiting for the completion is
  // not left hanging.
  EXPECT_EQ(classify(*classifier, true, nullptr).calls, 1);
}

TEST_F(BreedClassifierTest, EveryBreedObservationBecomesACandidateInOrderWithTheClassifiedBuffer) {
  std::vector<std::shared_ptr<VNObservation>> answer;
  // The last confidence is almost zero: no threshold and no limit on the number of candidates may
  // drop it.
  for (auto [label, confidence] : std::vector<std::pair<std::string, float>>{
           {"beagle", 0.65f}, {"basset", 0.3f}, {"redbone", 0.05f}, {"bluetick", 1e-9f}}) {
    answer.push_back(std::make_shared<VNClassificationObservation>(label, confidence));
  }
  auto classifier =
      makeClassifier(StubModel::answering({"beagle"}), std::make_shared<StubModel>(VNModelEvaluation(answer)));
  auto buffer = picture();
  auto outcome = classify(*classifier, false, buffer);
  ASSERT_TRUE(outcome.result);
  // Confidences are widened from float to double without rounding. 0.65f becomes
  // 0.6499999761581421, not 0.65, so the expected values are written as that literal or as a float
  // converted to double.
  EXPECT_EQ(outcome.result->breeds(), (std::vector<Pupkin>{{"beagle", 0.6499999761581421},
                                                           {"basset", double(0.3f)},
                                                           {"redbone", double(0.05f)},
                                                           {"bluetick", double(1e-9f)}}));
  EXPECT_EQ(outcome.result->breeds()[0].confidence, 0.6499999761581421);
  // Compares pointers: the result refers to the very buffer that was classified, not to a copy
  // with the same pixels.
  EXPECT_EQ(outcome.result->baseImageBuffer(), buffer);
}

TEST_F(BreedClassifierTest, AClassifierReleasedDuringClassificationReportsNothing) {
  auto classifier = makeClassifier(StubModel::answering({"beagle"}), StubModel::answering({"beagle"}));
  std::weak_ptr<BreedClassifier> watch = classifier;
  // The hook below empties `classifier`, so the call needs another way to name the object.
  BreedClassifier* raw = classifier.get();
  // Drops the test's only owning pointer in the middle of the first stage, while the general model
  // is being evaluated.
  resnet->whileEvaluating = [&] { classifier.reset(); };
  auto outcome = classify(*raw, true);
  EXPECT_TRUE(watch.expired());
  // The completion is not called at all, not even without a result, and the breed stage is not
  // started.
  EXPECT_EQ(outcome.calls, 0);
  EXPECT_EQ(breeds->evaluations, 0);
  main->runUntilIdle();
  EXPECT_TRUE(delegate->verdicts.empty());
}

TEST_F(BreedClassifierTest, AClassifierReleasedBeforeTheNotificationRunsNotifiesNobody) {
  auto classifier = makeClassifier(StubModel::answering({"beagle"}), StubModel::answering({"beagle"}));
  // The result has already been delivered here; only the queued verdict is still open when the
  // classifier goes away.
  EXPECT_TRUE(classify(*classifier, true).result);
  classifier.reset();
  main->runUntilIdle();
  EXPECT_TRUE(delegate->verdicts.empty());
}

// A live frame must not compete with the window for the processor; a picked
// photo is what the user waits for.
TEST_F(BreedClassifierTest, LiveFramesRunTheModelsOnOneCorePhotosOnEveryIdleCore) {
  auto classifier = makeClassifier(StubModel::answering({"beagle"}), StubModel::answering({"beagle"}));
  std::vector<int> threads;
  // Both stubs share one hook, so the entries come in evaluation order: general and breed for the
  // first picture, then general and breed for the second.
  resnet->whileEvaluating = breeds->whileEvaluating = [&] { threads.push_back(MLComputeThreads::current()); };
  // Gives the caller a setting of its own, so the last check can tell whether classify() puts it
  // back.
  MLComputeThreads::Scope caller(3);
  // notifyDelegate decides the thread count: true marks a live frame and runs on one thread, false
  // marks a photo.
  classify(*classifier, true);
  classify(*classifier, false);
  // Two pictures through two models give four entries; fewer would make the indexes below invalid.
  ASSERT_EQ(threads.size(), 4u);
  EXPECT_EQ(threads[0], 1);
  EXPECT_EQ(threads[1], 1);
  // Every idle core: at least one, at most all of them, the same for both models.
  EXPECT_GE(threads[2], 1);
  EXPECT_LE(threads[2], MLComputeThreads::allCores());
  EXPECT_EQ(threads[3], threads[2]);
  EXPECT_EQ(MLComputeThreads::current(), 3) << "the caller's own setting is back afterwards";
}

}  // namespace
