#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace norvane::test {
namespace fs = std::filesystem;

namespace {

// Six letters or digits: a name another run or test will not pick at the same moment.
std::string UniqueSuffix(std::mt19937& generator) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix(6, '\0');
  for (auto& c : suffix) c = kLetters[pick(generator)];
  return suffix;
}

}  // namespace

TempFolder::TempFolder() {
  // The system's folder for temporary files: TMPDIR or /tmp on POSIX, TMP or TEMP on Windows.
  const fs::path base = fs::temp_directory_path();
  std::mt19937 generator(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("norvane-test-" + UniqueSuffix(generator));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      // Only the owner, as a private temporary folder should be.
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
      path_ = candidate.generic_string();
      return;
    }
    if (error) throw std::runtime_error("cannot make a folder in " + base.string());
  }
  throw std::runtime_error("no free folder name in " + base.string());
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Tests make read-only files and folders; give the owner write access back before removal.
  for (auto entry = fs::recursive_directory_iterator(path_, ignored);
       entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
    fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::replace, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace, ignored);
  fs::remove_all(path_, ignored);
}

std::set<std::string> TempFolder::Entries() const {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace norvane::test
