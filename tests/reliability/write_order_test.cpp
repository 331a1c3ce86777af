// The order in which a result becomes durable: its bytes and final mode flushed before it is
// named, the folder flushed after; and the temporary file private from its creation.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "platform/commit_batch.h"
#include "tests/reliability/system_call_recorder.h"
#include "tests/support/cipher_fixture.h"

namespace norvane::test {
namespace {

using Calls = std::vector<std::string>;

class WriteOrder : public PerCipher {};

TEST_P(WriteOrder, FileFlushedBeforeItIsNamedFolderAfter) {
  WriteFile(folder_ / "plain", RandomBytes(10000, 3));
  ASSERT_EQ(::chmod((folder_ / "plain").c_str(), 0640), 0);
  WriteFile(folder_ / "old", "old");
  const mode_t previous = ::umask(022);
  struct Row {
    bool withoutUnnamed, replace;
    const char* out;
    Calls expected;
  } rows[] = {
      // An unnamed file is linked under a fresh name, then renamed over the old one, whose
      // bits it takes (this user's file) only under the final name: a crash between the two
      // leaves a file nobody else can read. New results take the input's.
      {false,
       true,
       "old",
       {"create 0600", "fsync file", "link", "rename", "fchmod 0644", "fsync folder"}},
      // Without replacing, the link under the final name is the refusal itself.
      {false, false, "new1", {"create 0600", "fchmod 0640", "fsync file", "link", "fsync folder"}},
      {true, true, "old", {"create 0600", "fsync file", "rename", "fchmod 0644", "fsync folder"}},
      {true, false, "new2", {"create 0600", "fsync file", "rename", "fchmod 0640", "fsync folder"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.withoutUnnamed ? "named" : "unnamed") +
                 (row.replace ? " replacing" : " new"));
    FileCommandOptions options;
    options.baseFolder = folder_.Path();
    options.replaceExisting = row.replace;
    SystemCallRecorder::Start(row.withoutUnnamed);
    const auto outcome = EncryptFileCommand("plain", row.out, "pass", algorithms_, options);
    const Calls calls = SystemCallRecorder::Stop();
    EXPECT_EQ(outcome.result, FileCommandResult::Encrypted);
    EXPECT_EQ(calls, row.expected);
  }
  ::umask(previous);
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"new1", "new2", "old", "plain"}));
}

TEST_P(WriteOrder, RunOfManyFilesFlushesEachFolderOnceAfterEveryName) {
  ::mkdir((folder_ / "other").c_str(), 0755);
  for (const char* name : {"a", "b", "c"}) WriteFile(folder_ / name, RandomBytes(100, 1));
  FileCommandOptions options;
  options.baseFolder = folder_.Path();
  platform::FolderSyncs syncs;
  options.folderSyncs = &syncs;
  const mode_t previous = ::umask(022);
  SystemCallRecorder::Start(false);
  for (const auto& [in, out] : {std::pair{"a", "a~nrv"}, {"b", "b~nrv"}, {"c", "other/c~nrv"}}) {
    ASSERT_EQ(EncryptFileCommand(in, out, "pass", algorithms_, options).result,
              FileCommandResult::Encrypted);
  }
  const Calls beforeSync = SystemCallRecorder::Stop();
  ::umask(previous);
  // Nothing is there to replace: the unnamed result is linked under its name at once.
  const Calls oneFile = {"create 0600", "fchmod 0644", "fsync file", "link"};
  Calls expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), oneFile.begin(), oneFile.end());
  EXPECT_EQ(beforeSync, expected) << "a folder was flushed before the run was done";
  SystemCallRecorder::Start(false);
  syncs.Sync();
  EXPECT_EQ(SystemCallRecorder::Stop(), (Calls{"fsync folder", "fsync folder"}));
  SystemCallRecorder::Start(false);
  syncs.Sync();
  EXPECT_EQ(SystemCallRecorder::Stop(), Calls{}) << "flushed folders are not flushed again";
}

// Results made durable together: none is named before one flush of the file system covers
// them all, then each is named, then each folder flushed once. One whose name was taken
// meanwhile is discarded and its job told why; the file there is kept.
TEST_P(WriteOrder, BatchNamesNothingBeforeItIsDurable) {
  for (const char* name : {"a", "b", "c"}) WriteFile(folder_ / name, RandomBytes(100, 2));
  platform::FolderSyncs syncs;
  platform::CommitBatch batch(syncs, 100);
  std::vector<std::string> failures;
  FileCommandOptions options;
  options.baseFolder = folder_.Path();
  options.replaceExisting = false;
  options.folderSyncs = &syncs;
  options.commitBatch = &batch;
  options.namingFailed = [&](std::exception_ptr failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const OutputExists&) {
      failures.push_back("exists");
    } catch (...) {
      failures.push_back("other");
    }
  };
  const mode_t previous = ::umask(022);
  SystemCallRecorder::Start(false);
  for (const char* name : {"a", "b", "c"}) {
    ASSERT_EQ(
        EncryptFileCommand(name, std::string(name) + "~nrv", "pass", algorithms_, options).result,
        FileCommandResult::Encrypted);
  }
  const Calls written = SystemCallRecorder::Stop();
  ::umask(previous);
  Calls expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {"create 0600", "fchmod 0644"});
  EXPECT_EQ(written, expected) << "a result was flushed on its own or named early";
  EXPECT_FALSE(FileExists(folder_ / "a~nrv"));

  WriteFile(folder_ / "b~nrv", "planted");
  SystemCallRecorder::Start(false);
  batch.Flush();
  syncs.Sync();
  EXPECT_EQ(SystemCallRecorder::Stop(), (Calls{"syncfs", "link", "link", "link", "fsync folder"}));
  EXPECT_EQ(failures, std::vector<std::string>{"exists"});
  EXPECT_EQ(ReadFile(folder_ / "b~nrv"), "planted");
  EXPECT_EQ(ReadFile(folder_ / "a~nrv").size(), 132u);
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"a", "a~nrv", "b", "b~nrv", "c", "c~nrv"}));
}

// The order is the writer's, whatever the cipher.
INSTANTIATE_TEST_SUITE_P(OneCipher, WriteOrder, ::testing::Values(std::size_t{0}), CipherName);

}  // namespace
}  // namespace norvane::test
