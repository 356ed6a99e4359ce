#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QQmlEngine;

// The layouts (resources/qml) are compiled into the program as the QML module
// "Woofsy", with the bridge types of this folder; nothing is read from disk.
// A screen's layout is the module's <ClassName>.qml.
namespace Layouts {

// Lets `engine` import the module; call before it loads a layout.
void addTo(QQmlEngine& engine);
// The layout named `name` (a class name, no extension); empty when the module
// has none.
QUrl url(const QString& name);
// Every layout of the module, by name.
QStringList names();

}  // namespace Layouts
