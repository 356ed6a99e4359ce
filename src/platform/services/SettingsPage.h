#pragma once

// The address that opens this application's page in the desktop's settings
// (camera and other permissions), for URLOpener. Handled where the desktop
// offers such a page; elsewhere opening it does nothing.
inline constexpr const char* kOpenSettingsURLString = "app-settings:woofsy";
