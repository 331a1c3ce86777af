#include "tests/support/second_user.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace norvane::test {

namespace {

// Tests run side by side, and useradd refuses while another holds the account files' lock.
bool RunWithRetries(const std::string& command) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (std::system(command.c_str()) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string ReadSetting(const std::string& path) {
  std::ifstream file(path);
  std::string value;
  std::getline(file, value);
  return value;
}

}  // namespace

SecondUser::SecondUser() {
  if (::geteuid() != 0) {
    skipReason_ = "skipped: making a second user needs root";
    return;
  }
  name_ = "nrvtest" + std::to_string(::getpid());
  if (!RunWithRetries("useradd -M -N -s /usr/sbin/nologin " + name_ + " 2>/dev/null")) {
    skipReason_ = "skipped: useradd could not make a second user";
    name_.clear();
    return;
  }
  if (const passwd* entry = ::getpwnam(name_.c_str())) {
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;
  } else {
    skipReason_ = "skipped: the second user made by useradd cannot be found";
  }
}

SecondUser::~SecondUser() {
  if (!name_.empty()) RunWithRetries("userdel " + name_ + " 2>/dev/null");
}

KernelSetting::KernelSetting(std::string path, std::string value) : path_(std::move(path)) {
  // Tests run side by side: one must not put the old value back under another's feet.
  lock_ = ::open("/tmp/norvane-kernel-setting.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_ >= 0) ::flock(lock_, LOCK_EX);
  previous_ = ReadSetting(path_);
  if (previous_.empty()) return;
  if (previous_ == value) {
    active_ = true;
    return;
  }
  std::ofstream(path_) << value << '\n';
  changed_ = active_ = ReadSetting(path_) == value;
}

KernelSetting::~KernelSetting() {
  if (changed_) std::ofstream(path_) << previous_ << '\n';
  if (lock_ >= 0) ::close(lock_);
}

}  // namespace norvane::test
