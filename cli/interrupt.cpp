#include "cli/interrupt.h"

#include "app/commands/posix_file.h"

namespace norvane::cli {

namespace {

int depth = 0;  // flags alive, all made and destroyed by the program's main thread

}  // namespace

InterruptFlag::InterruptFlag() {
  flag_.emplace();
  if (depth++ == 0) SetInterruptedQuery(platform::InterruptFlag::Raised);
}

InterruptFlag::~InterruptFlag() {
  // The file calls go on asking the flag until the events are handled as before the run: one
  // that comes meanwhile still ends their wait as a cancel.
  flag_.reset();
  if (--depth == 0) SetInterruptedQuery(nullptr);
}

}  // namespace norvane::cli
