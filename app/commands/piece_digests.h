#pragma once

#include <cstddef>
#include <cstdint>

#include "app/commands/worker_group.h"
#include "crypto/secret_bytes.h"
#include "crypto/sha1.h"

namespace norvane {

// The SHA-1 digests of a plaintext in pieces of kPieceBytes, each piece hashed on its own, so
// that the pieces of a large block hash on several threads at once rather than one after the
// other on one: what a rewrite compares between the plaintext it read and the plaintext its
// new file gives back. The piece digests are themselves hashed in order as they come, so any
// length of plaintext takes a few hundred bytes of state and no allocation. Two plaintexts
// compare equal only with the same length and the same bytes in every piece. Everything is
// wiped with this object.
class PieceDigests {
 public:
  static constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

  // threads hash at once, the calling one included.
  explicit PieceDigests(unsigned threads = 1);
  PieceDigests(const PieceDigests&) = delete;
  PieceDigests& operator=(const PieceDigests&) = delete;

  // The next bytes of the plaintext, split anyhow; the whole pieces among them are hashed on
  // all threads before this returns. Not to be called from two threads at once.
  void Add(const std::uint8_t* data, std::size_t size);
  // Hashes the last piece if it is short; call once, after the last Add and before SameAs.
  void Finish();

  // Compares every byte of the digests, whatever the first difference.
  bool SameAs(const PieceDigests& other) const noexcept;

 private:
  // Whole pieces are hashed this many at a time, their digests in group_.
  static constexpr std::size_t kGroupPieces = 64;

  WorkerGroup workers_;
  TNrv_sha1 outer_;  // of the piece digests, in order
  SecretBytes::Fixed<kGroupPieces * TNrv_sha1::kDigestBytes> group_;
  SecretBytes::Fixed<TNrv_sha1::kDigestBytes> final_;
  std::uint64_t bytes_ = 0;
  // The piece that the last Add left unfinished.
  TNrv_sha1 partial_;
  std::size_t partialBytes_ = 0;
};

}  // namespace norvane
