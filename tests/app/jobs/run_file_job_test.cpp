// RunFileJob over both formats, from frozen files: the format told by the input's first bytes,
// a wrong passphrase as an outcome, and standard input looked at before it is read whole; and
// jobs whose ends are the caller's own source and sink, which get the bytes a named file gets
// and, when the job fails or finds the passphrase wrong, nothing claimed done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "app/age/age_errors.h"
#include "app/jobs/file_job.h"
#include "tests/support/age_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vectors.h"

namespace norvane::jobs {
namespace {

using age::test::StringSink;
using age::test::StringSource;
using test::ReadFile;
using test::TempFolder;
using test::TestDataPath;
using test::WriteFile;

// A frozen input of either format, its passphrase, and what it decrypts to.
struct Frozen {
  const char* label;
  std::string bytes;
  const char* passphrase;
  std::optional<std::string> plaintext;  // nothing: the kit gives only the payload's hash
  std::optional<int> cipher;             // the container cipher that opens it
};

std::vector<Frozen> FrozenInputs() {
  const std::string plain = ReadFile(TestDataPath("containers/plain.bin"));
  return {
      {"Rijndael container", ReadFile(TestDataPath("containers/rijndael.nrv")), "frozen fixture",
       plain, 3},
      {"IDEA container", ReadFile(TestDataPath("containers/idea.nrv")), "frozen fixture", plain, 5},
      {"age file", age::test::ReadKitVector("scrypt").file, "password", std::nullopt, {}},
  };
}

JobPassphrase Passphrase(std::string_view text) {
  SecretBytes bytes;
  bytes.Append(text);
  return JobPassphrase(std::move(bytes));
}

FileJob Decryption(const TempFolder& folder, const JobPassphrase& passphrase) {
  FileJob job;
  job.action = Action::Decrypt;
  job.in = Endpoint::Named("in");
  job.out = Endpoint::Named("out");
  job.passphrase = &passphrase;
  job.options.baseFolder = folder.Path();
  return job;
}

// Writes bytes into a pipe on a thread of its own, as a program before this one would.
class Pipe {
 public:
  explicit Pipe(std::string bytes) {
    EXPECT_EQ(::pipe(ends_), 0);
    writer_ = std::thread([this, bytes = std::move(bytes)] {
      platform::WriteFully(platform::FileView(ends_[1]), bytes.data(), bytes.size());
      ::close(ends_[1]);
    });
  }
  ~Pipe() {
    writer_.join();
    ::close(ends_[0]);
  }
  platform::FileView ReadEnd() const { return platform::FileView(ends_[0]); }

 private:
  int ends_[2];
  std::thread writer_;
};

TEST(RunFileJob, TellsTheFormatAndOpensEachFrozenFileOnlyWithItsPassphrase) {
  for (const Frozen& frozen : FrozenInputs()) {
    SCOPED_TRACE(frozen.label);
    TempFolder folder;
    WriteFile(folder / "in", frozen.bytes);
    EXPECT_EQ(FormatOf(Endpoint::Named(folder / "in")),
              frozen.cipher ? Format::Container : Format::Age);

    const JobPassphrase wrong = Passphrase("not the passphrase");
    EXPECT_EQ(RunFileJob(Decryption(folder, wrong)).result, FileCommandResult::IncorrectPassphrase);
    EXPECT_FALSE(test::FileExists(folder / "out"));

    const JobPassphrase right = Passphrase(frozen.passphrase);
    const FileCommandOutcome outcome = RunFileJob(Decryption(folder, right));
    EXPECT_EQ(outcome.result, FileCommandResult::Decrypted);
    if (frozen.cipher) {
      EXPECT_EQ(outcome.cipher, static_cast<std::size_t>(*frozen.cipher));
    }
    if (frozen.plaintext) {
      EXPECT_TRUE(ReadFile(folder / "out") == *frozen.plaintext);
    }
  }
}

TEST(RunFileJob, StandardInputLookedAtFirstIsStillReadWhole) {
  // The passphrase's reader may have looked past its line; the job reads on from the same
  // reader and must see every byte, whichever format the first bytes name.
  for (const Frozen& frozen : FrozenInputs()) {
    for (const bool wrongPassphrase : {false, true}) {
      SCOPED_TRACE(std::string(frozen.label) + (wrongPassphrase ? ", wrong passphrase" : ""));
      TempFolder folder;
      WriteFile(folder / "in", frozen.bytes);
      const JobPassphrase named = Passphrase(frozen.passphrase);
      ASSERT_EQ(RunFileJob(Decryption(folder, named)).result, FileCommandResult::Decrypted);
      const std::string expected = ReadFile(folder / "out");

      const Pipe pipe(frozen.bytes);
      FdSource source(pipe.ReadEnd());
      PeekingReader reader(source);
      EXPECT_EQ(reader.Peek(1).size(), 1u);
      const JobPassphrase passphrase =
          Passphrase(wrongPassphrase ? "not the passphrase" : frozen.passphrase);
      FileJob job = Decryption(folder, passphrase);
      job.in = Endpoint::Standard();
      job.standardInput = &reader;
      job.out = Endpoint::Named("streamed");
      EXPECT_EQ(RunFileJob(job).result, wrongPassphrase ? FileCommandResult::IncorrectPassphrase
                                                        : FileCommandResult::Decrypted);
      EXPECT_EQ(test::FileExists(folder / "streamed"), !wrongPassphrase);
      if (!wrongPassphrase) {
        EXPECT_TRUE(ReadFile(folder / "streamed") == expected);
      }
    }
  }
}

// A job with its ends left to the test.
FileJob Job(Action action, const JobPassphrase& passphrase, const std::string& folder) {
  FileJob job;
  job.action = action;
  job.passphrase = &passphrase;
  job.options.baseFolder = folder;
  job.options.workFactor = age::test::kFastWorkFactor;
  return job;
}

TEST(RunFileJob, WhatEachFormatEncryptsDecryptsBackAndIsToldByItsBytes) {
  const std::string plain = test::RandomBytes(200000, 11);
  for (const Format format : {Format::Container, Format::Age}) {
    SCOPED_TRACE(format == Format::Age ? "age" : "container");
    TempFolder folder;
    WriteFile(folder / "plain", plain);
    const JobPassphrase passphrase = Passphrase("round trip");
    FileJob encrypt = Job(Action::Encrypt, passphrase, folder.Path());
    encrypt.in = Endpoint::Named("plain");
    encrypt.out = Endpoint::Named("in");
    encrypt.cipher = 4;
    encrypt.format = format;
    ASSERT_EQ(RunFileJob(encrypt).result, FileCommandResult::Encrypted);
    EXPECT_EQ(FormatOf(Endpoint::Named(folder / "in")), format);

    const FileCommandOutcome outcome = RunFileJob(Decryption(folder, passphrase));
    EXPECT_EQ(outcome.result, FileCommandResult::Decrypted);
    if (format == Format::Container) {
      EXPECT_EQ(outcome.cipher, 4u);
    }
    EXPECT_TRUE(ReadFile(folder / "out") == plain);
  }
}

TEST(RunFileJobToTheCaller, DecryptsToTheSinkWhatANamedFileGetsAndTellsTheFormat) {
  for (const Frozen& frozen : FrozenInputs()) {
    SCOPED_TRACE(frozen.label);
    TempFolder folder;
    WriteFile(folder / "in", frozen.bytes);
    const JobPassphrase right = Passphrase(frozen.passphrase);
    FileJob toFile = Job(Action::Decrypt, right, folder.Path());
    toFile.in = Endpoint::Named("in");
    toFile.out = Endpoint::Named("out");
    ASSERT_EQ(RunFileJob(toFile).result, FileCommandResult::Decrypted);

    // From the named file and from the caller's source alike.
    StringSource source(frozen.bytes);
    for (const Endpoint& in : {Endpoint::Named("in"), Endpoint::Source(source)}) {
      StringSink sink;
      FileJob streamed = toFile;
      streamed.in = in;
      streamed.out = Endpoint::Sink(sink);
      const JobOutcome outcome = RunFileJob(streamed);
      EXPECT_EQ(outcome.result, FileCommandResult::Decrypted);
      EXPECT_EQ(outcome.format, frozen.cipher ? Format::Container : Format::Age);
      EXPECT_TRUE(sink.bytes == ReadFile(folder / "out"));
    }

    const JobPassphrase wrong = Passphrase("not the passphrase");
    StringSink sink;
    FileJob refused = Job(Action::Decrypt, wrong, folder.Path());
    refused.in = Endpoint::Named("in");
    refused.out = Endpoint::Sink(sink);
    EXPECT_EQ(RunFileJob(refused).result, FileCommandResult::IncorrectPassphrase);
    EXPECT_TRUE(sink.bytes.empty());
  }
}

TEST(RunFileJobToTheCaller, EncryptsToTheSinkWhatDecryptsBackFromTheCallersSource) {
  const std::string plain = test::RandomBytes(150000, 5);
  for (const Format format : {Format::Container, Format::Age}) {
    SCOPED_TRACE(format == Format::Age ? "age" : "container");
    TempFolder folder;
    WriteFile(folder / "plain", plain);
    const JobPassphrase passphrase = Passphrase("to the sink");
    FileJob encrypt = Job(Action::Encrypt, passphrase, folder.Path());
    encrypt.format = format;
    encrypt.cipher = 2;
    encrypt.in = Endpoint::Named("plain");
    StringSink encrypted;
    encrypt.out = Endpoint::Sink(encrypted);
    ASSERT_EQ(RunFileJob(encrypt).result, FileCommandResult::Encrypted);
    if (format == Format::Container) {
      // A container's bytes depend on nothing but the passphrase, cipher and plaintext.
      encrypt.out = Endpoint::Named("sealed");
      ASSERT_EQ(RunFileJob(encrypt).result, FileCommandResult::Encrypted);
      EXPECT_TRUE(encrypted.bytes == ReadFile(folder / "sealed"));
    }

    StringSource source(encrypted.bytes);
    StringSink decrypted;
    FileJob decrypt = Job(Action::Decrypt, passphrase, folder.Path());
    decrypt.in = Endpoint::Source(source);
    decrypt.out = Endpoint::Sink(decrypted);
    const JobOutcome outcome = RunFileJob(decrypt);
    EXPECT_EQ(outcome.result, FileCommandResult::Decrypted);
    EXPECT_EQ(outcome.format, format);
    EXPECT_TRUE(decrypted.bytes == plain);
  }
}

TEST(RunFileJobToTheCaller, ADamagedAgeFileRaisesWithNothingInTheSink) {
  // Cut inside the first chunk: no batch is ever authenticated, so none is released.
  const Frozen age = FrozenInputs()[2];
  const JobPassphrase passphrase = Passphrase(age.passphrase);
  StringSource source(age.bytes.substr(0, age.bytes.size() - 1));
  StringSink sink;
  FileJob job = Job(Action::Decrypt, passphrase, {});
  job.in = Endpoint::Source(source);
  job.out = Endpoint::Sink(sink);
  EXPECT_THROW(RunFileJob(job), age::AgeError);
  EXPECT_TRUE(sink.bytes.empty());
}

TEST(RunFileJobToTheCaller, MigratesIntoTheSinkOnlyWithTheContainersPassphrase) {
  const Frozen container = FrozenInputs()[1];
  TempFolder folder;
  WriteFile(folder / "in", container.bytes);
  WriteFile(folder / "empty.nrv", container.bytes.substr(0, 32));  // the check block alone
  const JobPassphrase fresh = Passphrase("the age file's");
  for (const char* name : {"in", "empty.nrv"}) {
    SCOPED_TRACE(name);
    const JobPassphrase old = Passphrase(container.passphrase);
    FileJob reference = Job(Action::Decrypt, old, folder.Path());
    reference.in = Endpoint::Named(name);
    StringSink plain;
    reference.out = Endpoint::Sink(plain);
    ASSERT_EQ(RunFileJob(reference).result, FileCommandResult::Decrypted);

    for (const bool wrongPassphrase : {true, false}) {
      const JobPassphrase given =
          wrongPassphrase ? Passphrase("not the passphrase") : Passphrase(container.passphrase);
      StringSink migrated;
      FileJob migrate = Job(Action::Migrate, given, folder.Path());
      migrate.newPassphrase = &fresh;
      migrate.in = Endpoint::Named(name);
      migrate.out = Endpoint::Sink(migrated);
      const JobOutcome outcome = RunFileJob(migrate);
      if (wrongPassphrase) {
        EXPECT_EQ(outcome.result, FileCommandResult::IncorrectPassphrase);
        EXPECT_TRUE(migrated.bytes.empty());
        continue;
      }
      EXPECT_EQ(outcome.result, FileCommandResult::Encrypted);
      EXPECT_EQ(outcome.format, Format::Age);
      StringSource source(migrated.bytes);
      StringSink opened;
      FileJob decrypt = Job(Action::Decrypt, fresh, folder.Path());
      decrypt.in = Endpoint::Source(source);
      decrypt.out = Endpoint::Sink(opened);
      const JobOutcome read = RunFileJob(decrypt);
      EXPECT_EQ(read.result, FileCommandResult::Decrypted);
      EXPECT_EQ(read.format, Format::Age);
      EXPECT_TRUE(opened.bytes == plain.bytes);
    }
  }
}

}  // namespace
}  // namespace norvane::jobs
