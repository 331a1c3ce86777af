/*
 * Diagnoses a path with stat and access alone, opening and creating nothing; a name that does not
 * exist yet is judged by the folder it would go into.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/open_probe.h"

namespace norvane::platform {

OpenProbe ProbeOpen(const std::string& path, bool forWriting) noexcept {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return {EISDIR, true};
    if (::access(path.c_str(), forWriting ? W_OK : R_OK) != 0) return {errno, true};
    return {0, true};
  }
  const int statError = errno;
  if (!forWriting || statError != ENOENT) return {statError, false};
  // A new file: its folder decides.
  if (path.ends_with('/')) return {ENOENT, false};
  std::string folder;
  try {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare "out.txt" has no parent part, so the current folder is checked.
    folder = parent.empty() ? "." : parent.string();
  } catch (const std::exception&) {
    return {ENOMEM, false};
  }
  if (::stat(folder.c_str(), &status) != 0) return {errno, false};
  if (!S_ISDIR(status.st_mode)) return {ENOTDIR, false};
  // Creating an entry takes search permission on the folder as well as write.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return {errno, false};
  return {0, false};
}

}  // namespace norvane::platform
