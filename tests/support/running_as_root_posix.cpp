#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace norvane::test {

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

}  // namespace norvane::test
