/*
 * Classifies a path by its file attributes alone, without opening it; a missing name wanted for
 * writing is judged by whether its folder exists and is a folder.
 */
#include <cerrno>

#include "platform/open_probe.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

namespace {

DWORD AttributesOf(const std::wstring& path) noexcept {
  return ::GetFileAttributesW(path.c_str());
}

std::wstring FolderOf(const std::wstring& path) {
  // Either separator counts: "a\b/c.txt" gives "a\b".
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  // For "\out.txt" the root "\" itself is kept, as cutting at 0 would leave an empty path.
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

}  // namespace

OpenProbe ProbeOpen(const std::string& path, bool forWriting) noexcept {
  try {
    const std::wstring wide = windows::Wide(path);
    const DWORD attributes = AttributesOf(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {EISDIR, true};
      if (forWriting && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return {EACCES, true};
      return {0, true};
    }
    const int missing = windows::ErrnoOf(::GetLastError());
    if (!forWriting || missing != ENOENT) return {missing, false};
    if (path.ends_with('/') || path.ends_with('\\')) return {ENOENT, false};
    const DWORD folder = AttributesOf(FolderOf(wide));
    if (folder == INVALID_FILE_ATTRIBUTES) return {windows::ErrnoOf(::GetLastError()), false};
    if ((folder & FILE_ATTRIBUTE_DIRECTORY) == 0) return {ENOTDIR, false};
    return {0, false};
  } catch (...) {
    // Building the wide strings may throw, and an exception leaving a noexcept function would end
    // the process.
    return {ENOMEM, false};
  }
}

}  // namespace norvane::platform
