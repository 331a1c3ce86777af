#include "app/commands/piece_digests.h"

#include <algorithm>

#include "app/commands/container_stream.h"

namespace norvane {

PieceDigests::PieceDigests(unsigned threads) : workers_(std::max(1u, threads)) {
  outer_.Init();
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
    partial_.Final(group_.Data());
    outer_.Update(group_.Data(), TNrv_sha1::kDigestBytes);
    partialBytes_ = 0;
  }
  for (std::size_t whole = size / kPieceBytes; whole != 0;) {
    const std::size_t count = std::min(whole, kGroupPieces);
    workers_.Run(count, [&](std::size_t i) {
      TNrv_sha1 piece;
      piece.Init();
      piece.Update(data + i * kPieceBytes, static_cast<std::int32_t>(kPieceBytes));
      piece.Final(group_.Data() + i * TNrv_sha1::kDigestBytes);
    });
    outer_.Update(group_.Data(), static_cast<std::int32_t>(count * TNrv_sha1::kDigestBytes));
    data += count * kPieceBytes;
    size -= count * kPieceBytes;
    whole -= count;
  }
  if (size == 0) return;
  partial_.Init();
  partial_.Update(data, static_cast<std::int32_t>(size));
  partialBytes_ = size;
}

void PieceDigests::Finish() {
  if (partialBytes_ != 0) {
    partial_.Final(group_.Data());
    outer_.Update(group_.Data(), TNrv_sha1::kDigestBytes);
    partialBytes_ = 0;
  }
  outer_.Final(final_.Data());
}

bool PieceDigests::SameAs(const PieceDigests& other) const noexcept {
  return bytes_ == other.bytes_ &&
         EqualBlocks(final_.Data(), other.final_.Data(), TNrv_sha1::kDigestBytes);
}

}  // namespace norvane
