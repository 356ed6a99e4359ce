#pragma once

// The maker's addresses, in one place for every screen that leads to them
// (the feedback ask, the store-review prompt, the settings screen).
namespace MakerAddresses {

// Where support requests go.
inline constexpr const char* kSupportEmail = "support@woofsy.app";
// The maker's home page.
inline constexpr const char* kWebSite = "https://woofsy.app";
// The privacy policy.
inline constexpr const char* kPrivacyPolicy = "https://woofsy.app/privacy.html";
// The maker's page in the store: its other applications, and where a review is written.
inline constexpr const char* kDeveloperPage = "itms-apps://apps.apple.com/developer/id1580000000";

}  // namespace MakerAddresses
