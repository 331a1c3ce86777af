#include "cli/give_back.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "app/commands/work_pool.h"
#include "platform/give_back.h"

namespace norvane::cli {

namespace {

// The relays' jobs, kept until the process ends. Made after the pool (it asks for the pool
// first), it is destroyed before it: the relays are told to end and waited for while the
// pool's threads can still be joined.
class Relays {
 public:
  Relays() { static_cast<void>(WorkPool::Shared()); }
  ~Relays() {
    platform::EndGiveBackRelays();
    jobs_.clear();  // each job waits for its relay
  }
  Relays(const Relays&) = delete;
  Relays& operator=(const Relays&) = delete;

  void Start(std::function<void()> relay) {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(WorkPool::Shared().Start(std::move(relay), "norvane-relay"));
  }

 private:
  std::mutex mutex_;
  std::vector<WorkPool::Job> jobs_;
};

void StartOnPool(std::function<void()> relay) {
  static Relays relays;
  relays.Start(std::move(relay));
}

}  // namespace

void GiveBack(int fd, std::string_view bytes) {
  platform::GiveBack(platform::FileView(fd), bytes, StartOnPool);
}

}  // namespace norvane::cli
