#pragma once

// Receives the classifier's verdict on whether a live frame shows a dog.
// Held weakly by the classifier; called on the main queue.
class BreedClassifierDelegate {
 public:
  virtual ~BreedClassifierDelegate() = default;
  virtual void dogPresenceUpdated(bool isDogPresent) = 0;
};
