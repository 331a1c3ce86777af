#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace norvane::bench {

// A folder in /dev/shm holding "plain", bytes random but the same every run, so that what is
// measured is the cipher and not the disk. Everything in it is removed with it.
class ScratchFolder {
 public:
  ScratchFolder(const char* purpose, std::size_t plainBytes) {
    std::string name = std::string("/dev/shm/norvane-") + purpose + ".XXXXXX";
    folder_ = ::mkdtemp(name.data()) ? name : "";
    std::vector<char> bytes(plainBytes);
    std::mt19937_64 generator(1);
    for (auto& b : bytes) b = static_cast<char>(generator());
    std::FILE* file = std::fopen((folder_ + "/plain").c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
  }
  ~ScratchFolder() {
    if (DIR* folder = ::opendir(folder_.c_str())) {
      while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") ::unlink((folder_ + "/" + name).c_str());
      }
      ::closedir(folder);
    }
    ::rmdir(folder_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace norvane::bench
