/*
 * Walks folders by handle: OpenFolder and OpenSubfolder both go through OpenFolderAt, which
 * refuses links and anything that is not a folder. Listing reads from the handle itself, while
 * reaching a name below a folder joins it to the path the handle has at that moment. That path
 * holds because the open handles block renames.
 */
#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/folder_walk.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

using windows::AsHandle;
using windows::AsNative;

namespace {

// A walked folder is held without FILE_SHARE_DELETE: nobody can rename it, or a folder above
// it, while the walk is inside, so a name below it means the same file until the walk leaves.
std::shared_ptr<const File> OpenFolderAt(const std::wstring& path, DWORD flags) {
  File folder(AsNative(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr)));
  if (!folder.IsOpen()) {
    windows::FailWithLastError();
    return nullptr;
  }
  FileStatus status;
  if (!windows::StatusOfHandle(AsHandle(folder), status)) return nullptr;
  // With FILE_FLAG_OPEN_REPARSE_POINT the open succeeds on the link itself. StatusOfHandle reports
  // a reparse point as Link even when it is also a directory, so a junction ends here with ELOOP.
  if (status.kind == FileKind::Link) {
    errno = ELOOP;
    return nullptr;
  }
  // The backup flag allows folders to be opened but does not demand one, so an ordinary file can
  // get this far.
  if (status.kind != FileKind::Folder) {
    errno = ENOTDIR;
    return nullptr;
  }
  return std::make_shared<const File>(std::move(folder));
}

std::wstring Below(const File& folder, const std::string& name) {
  return windows::PathOf(folder) + L"\\" + windows::Wide(name);
}

}  // namespace

std::shared_ptr<const File> OpenFolder(const std::string& path) {
  return OpenFolderAt(path.empty() ? std::wstring(L".") : windows::Wide(path), 0);
}

std::shared_ptr<const File> OpenSubfolder(const File& folder, const std::string& name) {
  return OpenFolderAt(Below(folder, name), FILE_FLAG_OPEN_REPARSE_POINT);
}

int ListFolder(const File& folder, std::vector<std::string>& names) {
  // The listing comes from the open folder itself, not from its name.
  alignas(8) std::uint8_t buffer[64 * 1024];
  // The restart class makes the first call begin at the first entry, even if this handle was
  // listed before; later calls use the plain class to go on from there.
  FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
  int error = 0;
  while (::GetFileInformationByHandleEx(AsHandle(folder), request, buffer, sizeof buffer)) {
    request = FileIdBothDirectoryInfo;
    std::size_t offset = 0;
    for (;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + offset);
      // FileNameLength counts bytes and the name has no terminating null: 10 bytes are 5 wchar_t.
      const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") names.push_back(windows::Utf8(name));
      if (entry->NextEntryOffset == 0) break;
      // The offset counts from the current entry, not from the start of the buffer; 0 marks the
      // last entry in this buffer.
      offset += entry->NextEntryOffset;
    }
  }
  // The loop ends on failure as well as at the end of the folder; only ERROR_NO_MORE_FILES means
  // the listing is complete.
  if (::GetLastError() != ERROR_NO_MORE_FILES) error = windows::ErrnoOf(::GetLastError());
  std::sort(names.begin(), names.end());
  return error;
}

bool StatusInFolder(const File& folder, const std::string& name, FileStatus& status) noexcept {
  try {
    return windows::StatusOfWidePath(Below(folder, name), status, false);
  } catch (...) {
    // Building the path can throw, and an exception must not leave a noexcept function.
    errno = ENOMEM;
    return false;
  }
}

}  // namespace norvane::platform
