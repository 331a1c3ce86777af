// The digests of a plaintext in pieces: the same however the bytes arrive and on however many
// threads, different for any changed byte or length.
#include "app/commands/piece_digests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

constexpr std::size_t kPiece = PieceDigests::kPieceBytes;

// The digests of bytes given in calls of the sizes listed, the rest in one call.
void DigestInCalls(const std::string& bytes, const std::vector<std::size_t>& calls,
                   PieceDigests& digests) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t at = 0;
  for (const std::size_t call : calls) {
    digests.Add(data + at, call);
    at += call;
  }
  digests.Add(data + at, bytes.size() - at);
  digests.Finish();
}

TEST(PieceDigests, EqualForTheSameBytesHoweverSplitAndDifferentForAnyChange) {
  const std::string bytes = RandomBytes(3 * kPiece + 1000, 1);
  PieceDigests whole(4);
  DigestInCalls(bytes, {}, whole);
  const std::vector<std::vector<std::size_t>> splits = {
      {1, kPiece}, {kPiece - 1, 2}, {kPiece, kPiece, kPiece}, {5, 5, 2 * kPiece + 7}};
  for (const auto& split : splits) {
    SCOPED_TRACE(testing::PrintToString(split));
    PieceDigests pieces(split.size() % 2 == 0 ? 1 : 3);
    DigestInCalls(bytes, split, pieces);
    EXPECT_TRUE(pieces.SameAs(whole));
  }

  std::string lastByte = bytes, firstPiece = bytes;
  lastByte.back() ^= 1;
  firstPiece[kPiece - 1] ^= 0x80;
  const std::string changed[] = {lastByte, firstPiece, bytes.substr(0, bytes.size() - 1),
                                 bytes + std::string(1, '\0'), bytes.substr(0, 3 * kPiece)};
  for (const std::string& other : changed) {
    PieceDigests digests(2);
    DigestInCalls(other, {kPiece + 3}, digests);
    EXPECT_FALSE(digests.SameAs(whole));
  }
  PieceDigests empty, alsoEmpty(2);
  DigestInCalls("", {}, empty);
  DigestInCalls("", {0, 0}, alsoEmpty);
  EXPECT_TRUE(empty.SameAs(alsoEmpty));
  EXPECT_FALSE(empty.SameAs(whole));
}

}  // namespace
}  // namespace norvane::test
