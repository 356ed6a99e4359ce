/*
 * Once its view loads, gives the navigation bar one translucent look, used both at rest and at the
 * scroll edge.
 */
#include "MainNavigationController.h"

void MainNavigationController::viewDidLoad() {
  NavigationController::viewDidLoad();
  NavigationBarAppearance appearance;
  appearance.shadowColor = Color::lightGray().withAlphaComponent(0.5);
  appearance.backgroundEffect = BlurEffectStyle::prominent;
  navigationBar().standardAppearance = appearance;
  navigationBar().scrollEdgeAppearance = appearance;
  navigationBarAppearanceDidChange();
}
