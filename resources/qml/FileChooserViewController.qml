import QtQuick

// A file chooser presented by another screen ("Save As" from the share
// sheet): the app's file chooser sheet.
FileChooserSheet {}
