#include "Layouts.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>

// Made by qt_add_qml_module. Without a reference to it the linker would leave
// out the module's registration, which lives in a static library.
extern void qml_register_types_Woofsy();

namespace {

const QString kImportPath = QStringLiteral(":/qt/qml");
const QString kFolder = QStringLiteral(":/qt/qml/Woofsy");

}  // namespace

namespace Layouts {

void addTo(QQmlEngine& engine) {
  volatile auto registration = &qml_register_types_Woofsy;
  Q_UNUSED(registration)
  engine.addImportPath("qrc" + kImportPath);
}

QUrl url(const QString& name) {
  QString file = kFolder + "/" + name + ".qml";
  return QFileInfo::exists(file) ? QUrl("qrc" + file) : QUrl();
}

QStringList names() {
  QStringList result;
  for (const QString& file : QDir(kFolder).entryList({"*.qml"}, QDir::Files)) result.append(QFileInfo(file).baseName());
  return result;
}

}  // namespace Layouts
