#pragma once

#include <QAbstractListModel>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QListView>
#include <QStringList>
#include <functional>

namespace norvane {

// The ordinary files of one folder, sorted by name. Icons are looked up only for the rows
// that are shown, so a folder with many files fills at once.
class FileListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void Show(const QString& folder, const QStringList& names);
  const QString& Folder() const { return folder_; }
  const QStringList& Names() const { return names_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QString folder_;
  QStringList names_;
  QFileIconProvider iconProvider_;
  mutable QHash<int, QIcon> icons_;
};

// The file list: one column of a folder's files with their icons. The folder it shows is
// the base of relative names; the process's working folder is left alone.
class FileList : public QListView {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent);

  // Called whenever the selected row changes, by mouse or keyboard, and after every filling
  // of the list, which leaves no row selected.
  void SetChangeHandler(std::function<void()> handler);

  // Shows the folder part of path, and selects the file when path names one. Nothing
  // happens for an empty path or the path of the selected file. A folder that cannot be
  // listed raises InOutError and leaves the list as it was.
  void PointAt(const QString& path);

  // The listed folder, ending with a separator.
  const QString& Folder() const { return model_.Folder(); }

  // The listed folder joined with the selected file's name; empty when none is selected.
  QString SelectedFile() const;

 protected:
  // A list reached with Tab and nothing selected selects its first file, as though the user
  // had moved onto it, so the name boxes follow at once.
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Fill(const QString& folder);
  void SelectName(const QString& name);
  // Brings the rows up to date after the folder changed on disk, keeping the selection.
  void Refresh();
  void Changed();

  FileListModel model_;
  QFileSystemWatcher watcher_;
  std::function<void()> changeHandler_;
  bool refreshing_ = false;
};

}  // namespace norvane
