#include "app/gui/folder_tree.h"

#include <QDir>
#include <QHeaderView>
#include <QStorageInfo>
#include <algorithm>

#include "app/gui/browser_look.h"

namespace norvane {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kListedRole = Qt::UserRole + 1;

QString PathOf(const QTreeWidgetItem* node) {
  return node->data(0, kPathRole).toString();
}

bool IsNetworkVolume(const QStorageInfo& volume) {
  static const QList<QByteArray> kNetworkTypes = {"nfs",   "nfs4",       "cifs",  "smb3",
                                                  "smbfs", "fuse.sshfs", "sshfs", "davfs",
                                                  "9p",    "afs",        "ceph",  "glusterfs"};
  return kNetworkTypes.contains(volume.fileSystemType());
}

// Volumes a user would recognise as places of their own: real devices and network shares,
// not the system's pseudo file systems, boot partitions or read-only package images.
bool IsUserVolume(const QStorageInfo& volume) {
  if (!volume.isValid() || !volume.isReady() || volume.isRoot()) return false;
  if (IsNetworkVolume(volume)) return true;
  const QString root = volume.rootPath();
  return volume.device().startsWith("/dev/") && !volume.device().startsWith("/dev/loop") &&
         volume.fileSystemType() != "squashfs" && !root.startsWith(QStringLiteral("/boot")) &&
         !root.startsWith(QStringLiteral("/snap"));
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  header()->hide();
  // Hidden on screen, the header is still a part screen readers list; it names the column.
  const QString column = tr("Folder");
  setHeaderLabel(column);
  header()->setAccessibleName(column);
  // Long folder names get a horizontal scroll bar instead of being cut; the tooltip shows
  // the whole path as well.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTextElideMode(Qt::ElideNone);
  UseBrowserLook(this);
  setUniformRowHeights(true);
  connect(this, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* node) { ListSubfolders(node); });
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (changeHandler_) changeHandler_();
  });
  AddStartPlaces();
}

void FolderTree::SetChangeHandler(std::function<void()> handler) {
  changeHandler_ = std::move(handler);
}

void FolderTree::AddTopNode(const QString& path, const QString& text, const QIcon& icon) {
  auto* node = new QTreeWidgetItem(this, QStringList(text));
  node->setIcon(0, icon);
  node->setData(0, kPathRole, FolderForm(path));
  node->setToolTip(0, QDir::toNativeSeparators(path));
  node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void FolderTree::AddStartPlaces() {
#ifdef Q_OS_WIN
  for (const QFileInfo& drive : QDir::drives()) {
    const QString path = drive.absolutePath();
    const QString name = QStorageInfo(path).displayName();
    AddTopNode(path, QStringLiteral("%1 (%2)").arg(name, path.left(2)),
               icons_.icon(QFileIconProvider::Drive));
  }
#else
  AddTopNode(QDir::rootPath(), QDir::rootPath(), icons_.icon(QFileIconProvider::Computer));
  AddTopNode(QDir::homePath(), tr("Home"), icons_.icon(QFileIconProvider::Folder));
  QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
  std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
    return a.rootPath() < b.rootPath();
  });
  for (const QStorageInfo& volume : volumes) {
    if (!IsUserVolume(volume) || FolderForm(volume.rootPath()) == FolderForm(QDir::homePath())) {
      continue;
    }
    AddTopNode(volume.rootPath(), volume.displayName(),
               icons_.icon(IsNetworkVolume(volume) ? QFileIconProvider::Network
                                                   : QFileIconProvider::Drive));
  }
#endif
}

void FolderTree::ListSubfolders(QTreeWidgetItem* node) {
  if (node->data(0, kListedRole).toBool()) return;
  node->setData(0, kListedRole, true);
  const QString path = PathOf(node);
  const QStringList names =
      QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  const QIcon folderIcon = icons_.icon(QFileIconProvider::Folder);
  for (const QString& name : names) {
    auto* child = new QTreeWidgetItem(node, QStringList(name));
    child->setIcon(0, folderIcon);
    child->setData(0, kPathRole, path + name + u'/');
    child->setToolTip(0, QDir::toNativeSeparators(path + name));
    child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  if (names.isEmpty()) node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

QString FolderTree::SelectedFolder() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : PathOf(selected.front());
}

QTreeWidgetItem* FolderTree::TopNodeHolding(const QString& folder) const {
  QTreeWidgetItem* best = nullptr;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = topLevelItem(i);
    if (folder.startsWith(PathOf(node), FileNameCase()) &&
        (best == nullptr || PathOf(node).size() > PathOf(best).size())) {
      best = node;
    }
  }
  return best;
}

bool FolderTree::RevealFolder(const QString& folder) {
  const QString target = FolderForm(folder);
  QTreeWidgetItem* node = TopNodeHolding(target);
  while (node != nullptr && PathOf(node).compare(target, FileNameCase()) != 0) {
    ListSubfolders(node);
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < node->childCount() && next == nullptr; ++i) {
      if (target.startsWith(PathOf(node->child(i)), FileNameCase())) next = node->child(i);
    }
    node = next;
  }
  if (node == nullptr) return false;
  for (QTreeWidgetItem* above = node->parent(); above != nullptr; above = above->parent()) {
    above->setExpanded(true);
  }
  setCurrentItem(node);
  scrollToItem(node);
  return true;
}

}  // namespace norvane
