import QtQuick

// The photo picker: the app's file chooser sheet over the photos on this
// computer, or a line about the desktop's own chooser while that is open.
FileChooserSheet {}
