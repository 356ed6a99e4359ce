#pragma once

// The process entry of the app: runs the Qt application with the delegate
// class registered as `delegateClassName`, draws the key window from the
// layouts in the main bundle's qml/ folder, and returns the exit status.
//
// Options (the rest reach the app through Application::arguments()):
//   --self-test               load every layout offscreen; exit 1 on any error
//   --screenshot FILE         write a PNG of the window, then quit
//   --screenshot-after SECS   when to take it (default 2)
//   --photo FILE              (for the app) open the result screen for FILE
int applicationMain(int argc, char** argv, const char* delegateClassName);
