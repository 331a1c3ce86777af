#include "app/gui/file_list.h"

#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QScrollBar>
#include <filesystem>
#include <system_error>

#include "app/commands/errors.h"
#include "app/gui/browser_look.h"
#include "app/gui/row_height_delegate.h"

namespace norvane {

namespace {

constexpr int kRowHeight = 16;

// Files only: no folders, no hidden files, no devices, sockets or dangling links.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// Raises the system's reason when the folder cannot be listed.
void RequireListable(const QString& folder) {
  std::error_code error;
  std::filesystem::directory_iterator probe(
      std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
  if (error) throw InOutError::FromSystemError(error.default_error_condition().value());
}

}  // namespace

void FileListModel::Show(const QString& folder, const QStringList& names) {
  beginResetModel();
  folder_ = folder;
  names_ = names;
  icons_.clear();
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= names_.size()) return {};
  const QString& name = names_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return name;
    case Qt::DecorationRole: {
      auto cached = icons_.find(index.row());
      if (cached == icons_.end()) {
        cached = icons_.insert(index.row(), iconProvider_.icon(QFileInfo(folder_ + name)));
      }
      return *cached;
    }
    default:
      return {};
  }
}

FileList::FileList(QWidget* parent) : QListView(parent), model_(this) {
  setModel(&model_);
  setItemDelegate(new RowHeightDelegate(kRowHeight, this));
  setUniformItemSizes(true);
  setIconSize(QSize(kRowHeight, kRowHeight));
  UseBrowserLook(this);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!refreshing_) Changed();
  });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Refresh(); });
}

void FileList::SetChangeHandler(std::function<void()> handler) {
  changeHandler_ = std::move(handler);
}

void FileList::Changed() {
  if (changeHandler_) changeHandler_();
}

void FileList::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  if (model_.rowCount() == 0 || !selectionModel()->selectedRows().isEmpty()) return;
  // Only on arrival by the keyboard: a click selects the row it lands on by itself, and the
  // focus coming back after a dialog must not change the name boxes.
  if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason) return;
  selectionModel()->setCurrentIndex(model_.index(0, 0), QItemSelectionModel::ClearAndSelect);
}

QString FileList::SelectedFile() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return {};
  return model_.Folder() + model_.Names().at(rows.front().row());
}

void FileList::PointAt(const QString& path) {
  if (path.isEmpty() || path == SelectedFile()) return;
  const bool namesFolder = path.endsWith(u'/') || QFileInfo(path).isDir();
  const QFileInfo file(path);
  Fill(namesFolder ? path : file.path());
  if (!namesFolder) SelectName(file.fileName());
}

void FileList::Fill(const QString& folder) {
  const QString listed = FolderForm(folder);
  RequireListable(listed);
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  model_.Show(listed, FilesIn(listed));
  watcher_.addPath(listed);
  Changed();
}

void FileList::SelectName(const QString& name) {
  const qsizetype row = model_.Names().indexOf(name);
  if (row < 0) return;
  const QModelIndex index = model_.index(static_cast<int>(row));
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void FileList::Refresh() {
  const QString folder = model_.Folder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QStringList names = FilesIn(folder);
  if (names == model_.Names()) return;
  const QString selectedFile = SelectedFile();
  const QString selected = selectedFile.mid(folder.size());
  const int scrolled = verticalScrollBar()->value();
  refreshing_ = true;
  model_.Show(folder, names);
  SelectName(selected);
  refreshing_ = false;
  verticalScrollBar()->setValue(scrolled);
  if (SelectedFile() != selectedFile) Changed();
}

}  // namespace norvane
