// The woofsy app: registers the app's classes and runs the Qt application
// with the app delegate.

#include <unistd.h>

#include <cstdlib>

#include "ApplicationMain.h"
#include "WoofsyClasses.h"

int main(int argc, char** argv) {
  // OpenMP's idle threads would spin 300,000 rounds before they sleep,
  // burning the time slices a forward pass's own team waits for on a busy
  // machine; 10,000 outlast the waits between layers (see woofsy-cli, which
  // sets the same for the vision program). OpenMP reads the setting as it
  // loads, before main, so the app starts itself once more with it, unless
  // the user chose a wait policy. Should that fail, it runs as it is.
  if (!std::getenv("GOMP_SPINCOUNT") && !std::getenv("OMP_WAIT_POLICY")) {
    ::setenv("GOMP_SPINCOUNT", "10000", 1);
    ::execv("/proc/self/exe", argv);
  }
  registerWoofsyClasses();
  return applicationMain(argc, argv, "AppDelegate");
}
