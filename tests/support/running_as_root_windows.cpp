#include "tests/support/temp_folder.h"

namespace norvane::test {

// The tests run as an ordinary user there: none of them asks for the privilege to pass by a
// file's access rights.
bool RunningAsRoot() {
  return false;
}

}  // namespace norvane::test
