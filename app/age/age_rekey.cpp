#include "app/age/age_rekey.h"

#include <algorithm>
#include <cerrno>

#include "app/age/age_errors.h"
#include "app/age/age_file_writer.h"
#include "app/age/age_reader.h"
#include "app/age/age_verify.h"
#include "app/age/age_writer.h"
#include "app/age/armor.h"
#include "app/age/command_support.h"
#include "app/age/read_back.h"
#include "app/commands/errors.h"
#include "app/commands/in_place_rewrite.h"

namespace norvane::age {

namespace {

AgeRekeyOutcome Ended(const RekeyOutcome& refused) {
  AgeRekeyOutcome outcome;
  outcome.result = refused.result;
  outcome.systemError = refused.systemError;
  return outcome;
}

// The plaintext of the old file on its way into the new one.
class IntoWriter : public ByteSink {
 public:
  explicit IntoWriter(AgeWriter& writer) : writer_(writer) {}
  void Write(const std::uint8_t* data, std::size_t size) override { writer_.Write(data, size); }

 private:
  AgeWriter& writer_;
};

}  // namespace

AgeRekeyOutcome RekeyAgeFile(const std::string& path, std::string_view passphrase,
                             std::string_view newPassphrase, const AgeRekeyOptions& options) {
  InPlaceRewrite rewrite;
  if (auto refused = rewrite.OpenOld(path, options.walked)) return Ended(*refused);
  const std::uint64_t size = rewrite.OldSize();
  const std::uint64_t total = 2 * size;

  const std::optional<OpenedAgeHeader> header =
      OpenAgeHeader(rewrite.OldFile(), passphrase, options.maxWorkFactor);
  if (!header) return Ended(EndedAs(RekeyResult::IncorrectPassphrase));
  AgeRekeyOutcome outcome;
  outcome.fromWorkFactor = header->workFactor;
  outcome.toWorkFactor = options.workFactor.value_or(header->workFactor);
  if (newPassphrase == passphrase && outcome.toWorkFactor == outcome.fromWorkFactor) {
    outcome.result = RekeyResult::Unchanged;
    return outcome;
  }
  if (auto refused = rewrite.OpenNew()) return Ended(*refused);

  const unsigned threads = ThreadsFor(rewrite.OldStatus(), options.parallel);
  ReadSettings reading{.maxWorkFactor = std::max(options.maxWorkFactor, outcome.toWorkFactor),
                       .threads = threads,
                       .readAhead = threads > 1,
                       .afterBatch = {}};
  PieceDigests fromOld(threads), fromNew(threads);
  {
    OutputFileSink file(rewrite.New());
    AgeWriter writer(
        file, newPassphrase,
        WriteSettings{
            .workFactor = outcome.toWorkFactor, .armor = header->armored, .threads = threads});
    IntoWriter into(writer);
    PieceDigestSink digesting(fromOld, &into);
    // The header was read through once already; the payload follows it from the start again,
    // its MAC checked with the file key that the passphrase opened.
    platform::RewindToStart(rewrite.OldFile());
    FdSource oldFile(rewrite.OldFile());
    CountedSource counted(oldFile);
    std::optional<ArmorReader> armor;
    if (header->armored) armor.emplace(counted);
    ReadSettings old = reading;
    old.afterBatch = ReportAfterBatch(counted, options.progress, total);
    DecryptAgeWithFileKey(header->armored ? static_cast<ByteSource&>(*armor) : counted,
                          header->fileKey, digesting, old);
    writer.Finish();
    fromOld.Finish();
  }
  if (!DigestWritten(rewrite.New(), newPassphrase, reading, HalfOfTwo(options.progress, size, size),
                     fromNew) ||
      !fromNew.SameAs(fromOld)) {
    throw AgeError(ErrorCode::AgeRekeyVerificationFailed);
  }
  if (auto refused = rewrite.Replace()) return Ended(*refused);
  outcome.result = RekeyResult::Rekeyed;
  return outcome;
}

}  // namespace norvane::age
