#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace norvane::test {

// A user account of its own for one test, made with useradd and removed with userdel: the
// other person on a shared machine. Only root can make one; Uid() is empty otherwise, and
// SkipReason() says why for GTEST_SKIP.
class SecondUser {
 public:
  SecondUser();
  ~SecondUser();
  SecondUser(const SecondUser&) = delete;
  SecondUser& operator=(const SecondUser&) = delete;

  std::optional<uid_t> Uid() const noexcept { return uid_; }
  gid_t Gid() const noexcept { return gid_; }
  const std::string& SkipReason() const noexcept { return skipReason_; }

 private:
  std::string name_;
  std::optional<uid_t> uid_;
  gid_t gid_ = 0;
  std::string skipReason_;
};

// Sets a switch under /proc/sys for the life of this object and puts the old value back;
// Active() is false when it cannot be set (not root, a read-only /proc/sys). Holds a lock
// meanwhile, so test processes that set switches take turns.
class KernelSetting {
 public:
  KernelSetting(std::string path, std::string value);
  ~KernelSetting();
  KernelSetting(const KernelSetting&) = delete;
  KernelSetting& operator=(const KernelSetting&) = delete;

  bool Active() const noexcept { return active_; }

 private:
  std::string path_;
  std::string previous_;
  int lock_ = -1;
  bool active_ = false;
  bool changed_ = false;
};

}  // namespace norvane::test
