#pragma once

#include <QString>

namespace norvane {

// What the chosen input file is, as far as naming its output goes.
enum class InputKind { Plain, Container, AgeFile };

// A file's kind: an age file by its header (a regular file only), a container by its
// "~nrv" ending, since a container's check block looks like random bytes; any other file
// is plain.
InputKind KindOfFile(const QString& path);

// The output name the file page proposes for path: the front door's proposal
// (jobs::ProposedOutName) for encrypting a plain file into a container, or decrypting a
// container or an age file. A plain file gets the whole name with "~nrv" appended; a
// container or an age file its plain name, without "~nrv" or ".age", so that plaintext never
// lands under a name that looks encrypted. Where taking the ending off would leave no name,
// or an age file has no ".age", ".decrypted" is appended instead. An empty path proposes
// "~nrv" alone.
QString ProposedOutName(const QString& path, InputKind kind);

}  // namespace norvane
