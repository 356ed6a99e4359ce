#pragma once

// Told when the user has gone through the last onboarding page.
class OnboardingDelegate {
 public:
  virtual ~OnboardingDelegate() = default;
  virtual void onboardingDidFinish() = 0;
};
