// The woofsy app: registers the app's classes and runs the Qt application
// with the app delegate.

#include "ApplicationMain.h"
#include "WoofsyClasses.h"

int main(int argc, char** argv) {
  registerWoofsyClasses();
  return applicationMain(argc, argv, "AppDelegate");
}
