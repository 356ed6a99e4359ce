/*
 * Turns a table's rows into objects that row layouts can bind to. When the table reports
 * "rowsVersion", TableViewRows walks the sections again, reuses the CellProxy of each cell it
 * already knows, and publishes the result as "sections" on the table's ViewProxy. Actions and taps
 * travel the other way through CellProxy, which drops them once the cell is gone.
 */
#include "CellProxy.h"

#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <set>

#include "Layouts.h"
#include "TableView.h"
#include "ViewProxy.h"

CellProxy::CellProxy(const std::shared_ptr<TableViewCell>& cell, const std::shared_ptr<TableView>& table,
                     PixelBufferImageProvider* images, QObject* parent)
    : QObject(parent),
      cell_(cell),
      table_(table),
      images_(images),
      className_(QString::fromStdString(cell->className())),
      layout_(layoutFor(className_)) {}

QUrl CellProxy::layoutFor(const QString& className) {
  QUrl own = Layouts::url(className);
  return own.isEmpty() ? Layouts::url(TableViewCell::kClassName) : own;
}

QVariant CellProxy::view() const {
  if (!view_) {
    // The const_cast only supplies a parent, so the ViewProxy is deleted together with this row.
    if (auto cell = cell_.lock()) view_ = new ViewProxy(cell, images_, const_cast<CellProxy*>(this));
  }
  return view_ ? QVariant::fromValue<QObject*>(view_.data()) : QVariant();
}

void CellProxy::setIndexPath(int section, int row) {
  // A rebuild that leaves the row in place emits nothing, so its bindings are not run again.
  if (section == section_ && row == row_) return;
  section_ = section;
  row_ = row;
  emit indexPathChanged();
}

QVariant CellProxy::outlet(const QString& name) {
  auto cell = cell_.lock();
  if (!cell) return {};
  std::string key = name.toStdString();
  auto& proxy = outlets_[key];
  if (!proxy) proxy = new ViewProxy(cell->outlet(key), images_, this);
  return QVariant::fromValue<QObject*>(proxy.data());
}

void CellProxy::sendAction(const QString& name) {
  if (auto cell = cell_.lock()) cell->sendAction(name.toStdString());
}

void CellProxy::select() {
  auto table = table_.lock();
  auto cell = cell_.lock();
  if (!table || !cell) return;
  // The position is asked of the table at the time of the tap; section_ and row_ date from the
  // last update().
  if (auto indexPath = table->indexPathFor(*cell)) table->userSelectRow(*indexPath);
}

TableViewRows::TableViewRows(std::shared_ptr<TableView> table, PixelBufferImageProvider* images, ViewProxy* proxy)
    : QObject(proxy), table_(std::move(table)), images_(images), proxy_(proxy) {
  observerToken_ = table_->addObserver([this](const std::string& name) {
    if (name == "rowsVersion") update();
  });
  // The observer reports only later changes, so the first list is built here.
  update();
}

TableViewRows::~TableViewRows() { table_->removeObserver(observerToken_); }

void TableViewRows::update() {
  QVariantList sections;
  std::set<const TableViewCell*> shown;
  for (int s = 0; s < table_->numberOfSections(); ++s) {
    QVariantList rows;
    for (int r = 0; r < table_->numberOfRows(s); ++r) {
      auto cell = table_->cellForRow({s, r});
      // Proxies are keyed by cell, not by position: a cell that moves from row 2 to row 5 keeps
      // its proxy and gets a new index path.
      auto& proxy = cells_[cell.get()];
      if (!proxy) proxy = new CellProxy(cell, table_, images_, this);
      proxy->setIndexPath(s, r);
      shown.insert(cell.get());
      rows.append(QVariant::fromValue<QObject*>(proxy));
    }
    QVariantMap section;
    section["header"] = QString::fromStdString(table_->headerTitle(s).value_or(""));
    section["footer"] = QString::fromStdString(table_->footerTitle(s).value_or(""));
    section["rows"] = rows;
    sections.append(section);
  }
  proxy_->insert("sections", sections);
  // A row no longer shown may still be read by its layout while the table
  // tears that layout down, at a time Qt chooses; the QML engine deletes the
  // row once no layout holds it.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (!shown.count(it->first)) {
      if (CellProxy* gone = it->second) {
        // The QML engine does not collect an object that still has a parent, so handing over
        // ownership alone would keep the row until this object dies.
        gone->setParent(nullptr);
        QQmlEngine::setObjectOwnership(gone, QQmlEngine::JavaScriptOwnership);
      }
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
}
