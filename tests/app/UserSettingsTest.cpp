/*
 * Checks the user flags through the fixture's store: their defaults, their key strings, and that a
 * stored value outlives forgetProcess(). The parameterized half replays a series of launches
 * against the counter under kRelevantActionCountKey. Before each launch it calls forgetProcess()
 * and fetches the defaults anew, so only the persisted counter links one launch to the next.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"

using UserSettingsTest = AppFixture;

TEST_F(UserSettingsTest, AFreshInstallReadsUsageDataOnAndEveryOtherFlagOff) {
  auto& settings = UserSettings::shared();
  EXPECT_TRUE(store().boolForKey(settings.sendUsageDataKey));
  EXPECT_FALSE(store().boolForKey(settings.achievedSuccessKey));
  EXPECT_FALSE(store().boolForKey(settings.didShowOnboardingKey));
  EXPECT_FALSE(store().boolForKey(settings.didRequestKey));
  EXPECT_TRUE(store().persistedValues().empty()) << "the registered default is never written";
}

TEST_F(UserSettingsTest, UsageDataSwitchedOffStaysOffAfterARestart) {
  store().set(false, UserSettings::shared().sendUsageDataKey);
  forgetProcess();
  EXPECT_FALSE(store().boolForKey("SEND_USAGE_DATA"));
}

TEST_F(UserSettingsTest, KeysHaveTheirPersistedNames) {
  auto& settings = UserSettings::shared();
  EXPECT_EQ(settings.sendUsageDataKey, "SEND_USAGE_DATA");
  EXPECT_EQ(settings.achievedSuccessKey, "ACHIEVED_SUCCESS");
  EXPECT_EQ(settings.didShowOnboardingKey, "ONBOARDING_KEY");
  EXPECT_EQ(settings.didRequestKey, "DID_REQUEST");
}

// Each row is one process; the calls are the scan screen's appearances in it.
struct GateCase {
  const char* name;
  std::optional<std::int64_t> counterBefore;
  std::vector<std::vector<bool>> answersPerProcess;
  std::int64_t counterAfter;
  friend void PrintTo(const GateCase& gateCase, std::ostream* out) { *out << gateCase.name; }
};

class RelevantActionGate : public AppFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(RelevantActionGate, AnswersTrueOnceAtTheFirstCallOfTheSecondProcess) {
  const auto& param = GetParam();
  // The seed goes in before the first forgetProcess(), so it is read back like a value left by an
  // earlier launch. With nullopt the key stays absent.
  if (param.counterBefore) UserDefaults::standard()->set(*param.counterBefore, kRelevantActionCountKey);
  for (const auto& process : param.answersPerProcess) {
    forgetProcess();
    auto store = UserDefaults::standard();
    std::vector<bool> answers;
    for (std::size_t call = 0; call < process.size(); ++call) {
      answers.push_back(relevantActionCountReached(*store, kRelevantActionCountKey));
    }
    EXPECT_EQ(answers, process);
  }
  // The counter grows by one per process, however many calls were made: four processes from
  // nothing give 4, and two processes from 5 give 7.
  EXPECT_EQ(UserDefaults::standard()->integerForKey(kRelevantActionCountKey), param.counterAfter);
}

// Starting at 1, the first call raises the counter to 2 and answers true, and the second call in
// that process answers false. Starting at 5, the counter becomes 6 and then 7, already past 2, so
// no call answers true.
INSTANTIATE_TEST_SUITE_P(
    Processes, RelevantActionGate,
    ::testing::Values(
        GateCase{"FromAFreshInstall", std::nullopt, {{false, false}, {true, false, false}, {false}, {false}}, 4},
        GateCase{"OnlyOncePerProcessIsCounted", std::nullopt, {{false, false, false, false}}, 1},
        GateCase{"ACounterAboveTwoNeverAnswersTrue", 5, {{false}, {false, false}}, 7},
        GateCase{"ACounterAtOneAnswersTrueInThisProcess", 1, {{true, false}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });
