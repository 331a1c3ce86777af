#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/arguments.h"
#include "crypto/secret_bytes.h"

namespace norvane::cli {

// The passphrase's 8-bit bytes, from where the arguments say: the first line of a file or a
// descriptor, or the terminal without echo (asked twice when confirm is set). The text is
// UTF-8 and goes through the same character set as the window's passphrase box. Raises
// norvane::Exception (CharsetError among them) with a message for the user.
SecretBytes ObtainPassphrase(const Arguments& arguments, bool confirm);

// Where the first line of bytes ends: its length without the line break, and how many bytes
// the line takes with its break. A line ends at the first LF or CR, and an LF right after
// that CR belongs to the same break. Empty while bytes cannot tell yet: no break so far, or a
// CR as the last byte, which an LF may follow, unless atEnd says that nothing follows.
struct FirstLineEnd {
  std::size_t length;
  std::size_t consumed;
  bool operator==(const FirstLineEnd&) const = default;
};
std::optional<FirstLineEnd> FindFirstLineEnd(std::string_view bytes, bool atEnd) noexcept;

// The first line read from fd, without its line break, byte by byte so that whatever follows
// stays for the command: a byte read to see whether an LF follows a CR is given back.
SecretBytes ReadFirstLine(int fd);

}  // namespace norvane::cli
