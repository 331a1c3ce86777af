#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/age/age_commands.h"
#include "app/age/age_reader.h"
#include "platform/file.h"

namespace norvane::age {

// What the age commands share with the stream commands, which need no file of their own and
// so stand in a translation unit that a build without output files (the browser's) can take.

// Plaintext is read in pieces of this size while encrypting.
inline constexpr std::size_t kPlaintextReadBytes = std::size_t{1} << 20;

// A regular file's size, for progress; nothing for a pipe.
inline std::uint64_t KnownSize(const platform::FileStatus& status) {
  return status.IsRegular() ? status.size : 0;
}

// Decrypts everything from input into sink as the commands do: on the threads status and the
// tuning allow, reading ahead from a regular file, with progress in input bytes and the
// plaintext digest when the options ask for one.
ReadResult DecryptAll(ByteSource& input, const platform::FileStatus& status,
                      std::string_view passphrase, ByteSink& sink,
                      const AgeCommandOptions& options);

}  // namespace norvane::age
