#pragma once

// The temporary folder and file helpers are shared by every test folder now.
#include "tests/support/temp_folder.h"
