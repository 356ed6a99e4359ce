#pragma once

#include <QLocale>

// Puts the shipped catalogue (share/woofsy/translations/woofsy_<language>.qm)
// for `locale`'s languages in front of the app: QML's qsTr and the screens'
// localized() both answer from it. The system locale follows LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG. A language without a catalogue leaves the app
// English. Main thread, before the layouts are loaded; once per application,
// or again (a test) to change the language, `removeTranslations` to go back.
// Returns whether a catalogue was installed.
bool installTranslations(const QLocale& locale = QLocale::system());
void removeTranslations();
