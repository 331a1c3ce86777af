#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/age/byte_stream.h"
#include "app/commands/byte_source.h"
#include "app/commands/file_commands.h"
#include "app/jobs/file_job.h"
#include "platform/file.h"

namespace norvane::jobs {

// What the front door asks of a file format as a stream: read from a source and written to a
// sink as it goes. (Its named files: NamedFileFormat.)
class FileFormat {
 public:
  virtual ~FileFormat() = default;

  // How many first bytes Recognises wants to see.
  virtual std::size_t RecogniseBytes() const noexcept = 0;
  // True when first (the first RecogniseBytes of the input, or all of a shorter one) starts
  // like this format.
  virtual bool Recognises(std::span<const std::uint8_t> first) const noexcept = 0;
  // What the names of this format's files end in ("~nrv"): out names add it to a plain name
  // and take it off an encrypted one (out_names.h).
  virtual std::string_view Ending() const noexcept = 0;

  virtual FileCommandOutcome EncryptStream(const FileJob& job, ByteSource& in,
                                           age::ByteSink& out) const = 0;
  // inStatus: the in file's, whose size and kind set the threads and the reading ahead; a
  // stream's tells nothing.
  virtual FileCommandOutcome DecryptStream(const FileJob& job, ByteSource& in,
                                           const platform::FileStatus& inStatus,
                                           age::ByteSink& out) const = 0;
  // Whether the passphrase opens the file on in, reading no more than it takes to tell.
  virtual JobOutcome Verify(const FileJob& job, ByteSource& in) const = 0;
};

// The formats, each made once.
const FileFormat& ContainerFormat();
const FileFormat& AgeFormat();

// Every format, in the order a job asks them whether they recognise its input: the
// container, which claims anything, comes last. A new format is added here.
std::span<const FileFormat* const> Formats() noexcept;
// The format a job names (Detect: the container, which encryption writes).
const FileFormat& FormatNamed(Format format) noexcept;
// The reverse: the value that names format.
Format NameOf(const FileFormat& format) noexcept;

}  // namespace norvane::jobs
