#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/commands/byte_source.h"
#include "app/commands/passphrase_strength.h"
#include "cli/arguments.h"
#include "crypto/secret_bytes.h"

namespace norvane::cli {

// The passphrase's 8-bit bytes, from where the arguments say: the first line of a file or a
// descriptor, or the terminal without echo (asked twice when confirm is set). The text is
// UTF-8 and goes through the same character set as the window's passphrase box. Raises
// norvane::Exception (CharsetError among them) with a message for the user. confirm means
// the passphrase is to encrypt a container: it is ObtainEncryptingPassphrase for the container
// then.
SecretBytes ObtainPassphrase(const Arguments& arguments, bool confirm);

// A passphrase to encrypt with in format: asked twice on the terminal, and one typed there
// that is weak for format gets a one-line warning on standard error (never a refusal) unless
// --quiet. Returns the bytes the format is keyed with: the container's 8-bit bytes, age's
// UTF-8 text (any length up to kMaxAgePassphraseBytes).
SecretBytes ObtainEncryptingPassphrase(const Arguments& arguments, PassphraseFormat format);

// The same for the new passphrase of rekey and migrate, from the new-passphrase options, or
// asked twice on the terminal ("New passphrase: ") when none is given.
SecretBytes ObtainNewPassphrase(const Arguments& arguments, PassphraseFormat format);

// The passphrase as it was given, UTF-8, asked once on the terminal.
SecretBytes ObtainPassphraseText(const Arguments& arguments);

// The warning alone, for a command that reads a new passphrase its own way: utf8 weak for
// format gives the line on standard error unless quiet.
void WarnIfWeakPassphrase(std::string_view utf8, PassphraseFormat format, bool quiet);

// The longest passphrase taken for age files, in UTF-8 bytes.
inline constexpr std::size_t kMaxAgePassphraseBytes = std::size_t{64} << 10;

// The passphrase as the UTF-8 text given, asked once: what age files are opened with. Any
// length up to kMaxAgePassphraseBytes; text that is not UTF-8 is refused.
SecretBytes ObtainAgePassphrase(const Arguments& arguments);
// migrate's new passphrase, as UTF-8 text of the same kind (ObtainNewPassphrase for age at
// workFactor); nothing when the arguments give none: the old one stays.
std::optional<SecretBytes> ObtainMigrationPassphrase(const Arguments& arguments, int workFactor);
// The 8-bit bytes of passphrase text for containers (see ObtainPassphrase).
SecretBytes ContainerPassphrase(const SecretBytes& text);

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
// stays for the command: the byte after a CR is looked at through the reader of standard
// input (see StandardInputReader), and given back to any other descriptor.
// A line longer than maxBytes is refused without reading on.
SecretBytes ReadFirstLine(int fd, std::size_t maxBytes = 0);
// The same from a reader; terminal: the input is a terminal, which ends a line at its CR.
SecretBytes ReadFirstLine(PeekingReader& in, bool terminal, std::size_t maxBytes = 0);

}  // namespace norvane::cli
