#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>
#include <string>

class PixelBufferImageProvider;
class TableView;
class TableViewCell;
class ViewProxy;

// What a row layout (resources/qml/<CellClass>.qml) sees of one table row:
// the row's own properties ("selected", "accessoryType", ...) as `view`, its
// outlets and actions by name, and a way to select it as the user would.
// Holds the row and its table weakly. GUI thread; owned by the rows of the
// table's ViewProxy while the row is shown, then by the QML engine, which
// deletes it once no layout holds it.
class CellProxy : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("a table view makes one for each row")
  Q_PROPERTY(QString className READ className CONSTANT)
  Q_PROPERTY(QUrl layout READ layout CONSTANT)
  // Variants for the reason ControllerProxy::outlet gives.
  Q_PROPERTY(QVariant view READ view CONSTANT)
  Q_PROPERTY(int section READ section NOTIFY indexPathChanged)
  Q_PROPERTY(int row READ row NOTIFY indexPathChanged)

 public:
  CellProxy(const std::shared_ptr<TableViewCell>& cell, const std::shared_ptr<TableView>& table,
            PixelBufferImageProvider* images, QObject* parent);

  QString className() const { return className_; }
  QUrl layout() const { return layout_; }
  QVariant view() const;
  int section() const { return section_; }
  int row() const { return row_; }
  void setIndexPath(int section, int row);

  // The outlet `name`; a name the row does not have stops the program,
  // because the layout and the row disagree.
  Q_INVOKABLE QVariant outlet(const QString& name);
  Q_INVOKABLE void sendAction(const QString& name);
  // A tap on the row: selects it and tells the table's delegate.
  Q_INVOKABLE void select();

  // The layout of rows of `className`: the module's <className>.qml, or the
  // plain row's when the class has none.
  static QUrl layoutFor(const QString& className);

 signals:
  void indexPathChanged();

 private:
  std::weak_ptr<TableViewCell> cell_;
  std::weak_ptr<TableView> table_;
  PixelBufferImageProvider* images_;
  QString className_;
  QUrl layout_;
  // Made when a layout first asks: a long list draws only the rows in view.
  mutable QPointer<ViewProxy> view_;
  std::map<std::string, QPointer<ViewProxy>> outlets_;
  int section_ = 0;
  int row_ = 0;
};

// Keeps the "sections" entry of a table's ViewProxy current: a list of
// {header, footer, rows} with one CellProxy per row, rebuilt after every
// layout pass of the table. GUI thread; a child of that ViewProxy.
class TableViewRows : public QObject {
  Q_OBJECT
 public:
  TableViewRows(std::shared_ptr<TableView> table, PixelBufferImageProvider* images, ViewProxy* proxy);
  ~TableViewRows() override;

 private:
  void update();

  std::shared_ptr<TableView> table_;
  PixelBufferImageProvider* images_;
  ViewProxy* proxy_;
  int observerToken_ = -1;
  std::map<const TableViewCell*, QPointer<CellProxy>> cells_;
};
