#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/jobs/file_job.h"

namespace norvane::jobs {

// The names a file job writes when its caller gives none, and which files a walk through
// folders hands to a job, made from the formats' endings alone, without touching the file
// system.

// What the names of a format's files end in: "~nrv" for a container (and for Detect, which
// encryption writes as one), ".age" for an age file.
std::string_view EndingOf(Format format) noexcept;

// Whether entry is a name of its own in a folder: not "", "." or "..", and without a slash
// or a NUL byte (which no folder entry has).
bool IsEntryName(std::string_view entry) noexcept;

// The out name of a job on in when none is given: encryption adds the ending of the format
// it writes; decryption takes off whichever format's ending in has (the bytes, not the name,
// tell what in is); migrate takes off the container's ending and adds the age file's. Nothing
// when in of decryption or migrate does not end that way or is just the ending, and for
// verify and rekey, which write no other file.
std::optional<std::string> DefaultOutName(Action action, const std::string& in,
                                          Format format = Format::Container);

// Whether a walk through folders hands the regular file entry (a name IsEntryName takes) to a
// job of action: encryption every file not named like a container (an age file may go into
// one), decryption and migrate every file whose name without the ending they take off is a
// name of its own, so that its out name is a file beside it rather than the folder or the
// one above it (".~nrv", "..age"); verify and rekey every file named like either format.
bool TakenByWalk(Action action, std::string_view entry) noexcept;

// The out name the window proposes for path, a file of format. Encryption: path with the
// format's ending. Decryption, and any other action: path without the format's ending, so
// that plaintext never lands under a name that looks encrypted; where path does not end that
// way, or taking the ending off would leave its last name empty, path with ".decrypted".
std::string ProposedOutName(Action action, const std::string& path, Format format);

}  // namespace norvane::jobs
