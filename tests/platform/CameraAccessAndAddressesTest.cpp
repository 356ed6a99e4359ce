/*
 * Checks camera permission and the percent encoding of addresses. Permission answers come from an
 * installed decider and arrive through the main queue, which the test runs by hand to show that
 * nothing is answered early. The decider and the file camera are shared by the whole process, so
 * each test resets what it set.
 */
#include <gtest/gtest.h>

#include "CaptureDevice.h"
#include "CaptureDeviceAuthorization.h"
#include "ManualQueue.h"
#include "PercentEncoding.h"

TEST(CameraAccess, TheAnswerComesLaterOnTheMainQueue) {
  ManualMainQueue main;
  for (auto [status, granted] : std::vector<std::pair<AuthorizationStatus, bool>>{
           {AuthorizationStatus::authorized, true}, {AuthorizationStatus::denied, false},
           {AuthorizationStatus::restricted, false}}) {
    // The init capture copies the value, because C++17 does not let a lambda capture a structured
    // binding directly.
    CaptureDeviceAuthorization::installDecider([status = status](MediaType) { return status; });
    std::optional<bool> answer;
    CaptureDeviceAuthorization::requestAccess(MediaType::Video, [&answer](bool value) { answer = value; });
    EXPECT_FALSE(answer) << "never inside the request";
    main->runUntilIdle();
    EXPECT_EQ(answer, granted);
  }
  CaptureDeviceAuthorization::installDecider(nullptr);
}

TEST(CameraAccess, AFileCameraIsAlwaysUsable) {
  CaptureDevice::setFileCamera(CaptureDevice::FileCamera{"/some/clip.mp4", FramePacing::RealTime, true});
  EXPECT_EQ(CaptureDeviceAuthorization::systemStatus(MediaType::Video), AuthorizationStatus::authorized);
  CaptureDevice::setFileCamera(std::nullopt);
}

// A percent sign is escaped too, so text that is already encoded would be encoded twice. Other
// characters go byte by byte in UTF-8: ñ becomes %C3%B1.
TEST(PercentEncoding, QueryEncodingEscapesSpacesAndKeepsTheAddressSeparators) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  for (const auto& [text, encoded] : std::vector<Case>{
           {"mailto:support@woofsy.app?subject=Support Request for Woofsy",
            "mailto:support@woofsy.app?subject=Support%20Request%20for%20Woofsy"},
           {"a&b=c/d;e:f@g?h~i_j.k-l!m$n'o(p)q*r+s,t", "a&b=c/d;e:f@g?h~i_j.k-l!m$n'o(p)q*r+s,t"},
           {"100% \"dog\" #1 <ok>", "100%25%20%22dog%22%20%231%20%3Cok%3E"},
           {"Pi\xC3\xB1" "a", "Pi%C3%B1a"},
       }) {
    EXPECT_EQ(addingPercentEncoding(text, URLCharacterSet::urlQueryAllowed), std::optional<std::string>(encoded))
        << text;
  }
  // Malformed UTF-8 gives no result: a lead byte alone, a byte that never occurs, an encoded
  // surrogate and an overlong slash.
  for (const char* invalid : {"\xC3", "\xFF", "\xED\xA0\x80", "\xC0\xAF"}) {
    EXPECT_FALSE(addingPercentEncoding(invalid, URLCharacterSet::urlQueryAllowed));
  }
}
