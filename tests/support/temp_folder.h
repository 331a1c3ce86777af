#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace norvane::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // With forward slashes on every system, so that tests may join names with "/".
  const std::string& Path() const noexcept { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Every entry's name, hidden ones included: "nothing left behind" means this is unchanged.
  std::set<std::string> Entries() const;

 private:
  std::string path_;
};

std::string RandomBytes(std::size_t size, std::uint32_t seed);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// True for anything at path, a dangling link included.
bool FileExists(const std::string& path);

// Tests that depend on permission bits mean nothing to a user who bypasses them.
bool RunningAsRoot();

}  // namespace norvane::test
