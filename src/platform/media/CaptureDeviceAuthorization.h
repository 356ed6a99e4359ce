#pragma once

#include <functional>

#include "CaptureTypes.h"

// Whether the app may use the camera, and the request for it.
enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };

// The camera-access question. On this desktop the answer is the machine's:
//  - a file camera ($WOOFSY_CAMERA or CaptureDevice::setFileCamera) is always
//    usable: authorized;
//  - no camera device at all: authorized (there is simply nothing to show,
//    and a video session stays unconfigured);
//  - a camera device node the user may open: authorized;
//  - camera device nodes exist but opening every one of them is refused
//    (no permission on the node, or a sandbox that withholds it): denied.
// Tests and other front ends install their own answer.
//
// requestAccess() may be called from any thread; its handler always runs
// later, on the main queue, never inside the call, as a phone answers.
class CaptureDeviceAuthorization {
 public:
  using Decider = std::function<AuthorizationStatus(MediaType mediaType)>;

  static AuthorizationStatus authorizationStatus(MediaType mediaType);
  static void requestAccess(MediaType mediaType, std::function<void(bool granted)> handler);

  // Installs the answer; nullptr restores the machine's.
  static void installDecider(Decider decider);

  // The machine's answer by the rules above (reads /dev; cheap).
  static AuthorizationStatus systemStatus(MediaType mediaType);
};
