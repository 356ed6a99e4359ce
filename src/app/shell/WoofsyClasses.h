#pragma once

// Registers the app's delegate classes ("AppDelegate", "SceneDelegate", the
// scene configuration) and the entries of the storyboard "Main" with the
// application object. Called once by the process entry, before launching.
void registerWoofsyClasses();
