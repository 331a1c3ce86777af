#pragma once

#include "platform/file.h"

namespace norvane::platform {

// Takes the exclusive lock of the open file for as long as that handle stays open, without
// waiting: false when another run holds it, InOutError when the system cannot lock. The lock
// is advisory: it keeps out the runs that take it, not a program that writes without asking.
// It belongs to the open file, not the process: two threads of one run that opened the file
// each on its own exclude each other too.
bool TryLockForRewrite(FileView file);

}  // namespace norvane::platform
