#include "app/commands/piece_digests.h"

#include <algorithm>

#include "app/commands/container_stream.h"

namespace norvane {

namespace {

void HashPiece(const std::uint8_t* data, std::size_t size, std::uint8_t* digest) {
  TNrv_sha1 hash;
  hash.Init();
  hash.Update(data, static_cast<std::int32_t>(size));
  hash.Final(digest);
}

}  // namespace

PieceDigests::PieceDigests(unsigned threads) : workers_(std::max(1u, threads)) {}

std::uint8_t* PieceDigests::DigestAt(std::size_t piece) noexcept {
  return digests_.Data() + piece * TNrv_sha1::kDigestBytes;
}

// A slot for the digest of the piece that begins now.
void PieceDigests::StartDigest() {
  digests_.Resize(digests_.Size() + TNrv_sha1::kDigestBytes);
}

void PieceDigests::Add(const std::uint8_t* data, std::size_t size) {
  bytes_ += size;
  if (partialBytes_ != 0) {
    const std::size_t take = std::min(size, kPieceBytes - partialBytes_);
    partial_.Update(data, static_cast<std::int32_t>(take));
    partialBytes_ += take;
    data += take;
    size -= take;
    if (partialBytes_ < kPieceBytes) return;
    partial_.Final(DigestAt(digests_.Size() / TNrv_sha1::kDigestBytes - 1));
    partialBytes_ = 0;
  }
  const std::size_t whole = size / kPieceBytes;
  const std::size_t first = digests_.Size() / TNrv_sha1::kDigestBytes;
  digests_.Resize(digests_.Size() + whole * TNrv_sha1::kDigestBytes);
  workers_.Run(whole, [&](std::size_t i) {
    HashPiece(data + i * kPieceBytes, kPieceBytes, DigestAt(first + i));
  });
  const std::size_t rest = size - whole * kPieceBytes;
  if (rest == 0) return;
  StartDigest();
  partial_.Init();
  partial_.Update(data + whole * kPieceBytes, static_cast<std::int32_t>(rest));
  partialBytes_ = rest;
}

void PieceDigests::Finish() {
  if (partialBytes_ == 0) return;
  partial_.Final(DigestAt(digests_.Size() / TNrv_sha1::kDigestBytes - 1));
  partialBytes_ = 0;
}

bool PieceDigests::SameAs(const PieceDigests& other) const noexcept {
  return bytes_ == other.bytes_ && digests_.Size() == other.digests_.Size() &&
         EqualBlocks(digests_.Data(), other.digests_.Data(), digests_.Size());
}

}  // namespace norvane
