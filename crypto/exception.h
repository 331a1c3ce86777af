#pragma once

// The error type lives at the bottom layer, where the system's failures are met first.
#include "platform/error.h"
