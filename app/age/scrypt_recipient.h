#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/age/header.h"

namespace norvane::age {

// log2 of the scrypt work: what age itself writes (256 MiB, about a second), and the most a
// reader allows unless told otherwise (4 GiB), so that a hostile file cannot take minutes and
// gigabytes.
inline constexpr int kDefaultWorkFactor = 18;
inline constexpr int kDefaultMaxWorkFactor = 22;
// What a writer accepts: 40 already asks scrypt for a pebibyte of memory.
inline constexpr int kMinWorkFactor = 1;
inline constexpr int kMaxWorkFactor = 40;

// The scrypt stanza that wraps fileKey under passphrase. Raises AgeError for a work factor
// outside kMinWorkFactor..kMaxWorkFactor.
Stanza WrapWithPassphrase(const FileKey& fileKey, std::string_view passphrase, int workFactor);

// The file key from the header's scrypt stanza, or nullopt when the passphrase (or its work
// factor) does not open it. A header without a passphrase recipient, or with one beside
// others, raises AgeError; a work factor above maxWorkFactor raises WorkFactorTooHigh before
// any scrypt work is done.
std::optional<FileKey> UnwrapWithPassphrase(const std::vector<Stanza>& stanzas,
                                            std::string_view passphrase, int maxWorkFactor);

}  // namespace norvane::age
