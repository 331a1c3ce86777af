#pragma once

// The 8-bit character set as a whole, for callers that use several of its parts:
#include "app/commands/display_text.h"      // control pictures, lines to display text and back
#include "app/commands/passphrase_rules.h"  // passphrase length and bytes
#include "app/commands/utf8.h"              // strict UTF-8 codec
#include "app/commands/windows1252.h"       // the byte map and CharsetError
