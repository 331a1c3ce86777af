// Containers re-encrypted in place: the frozen containers of one cipher become containers of
// another, which the ordinary decryption opens and which equal what encryption makes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/commands/container_cipher.h"
#include "app/commands/errors.h"
#include "app/commands/file_lock.h"
#include "app/commands/in_place_rewrite.h"
#include "app/commands/rekey_command.h"
#include "tests/support/child_process.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/expect_error.h"
#include "tests/support/second_user.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

constexpr const char* kPassphrase = "frozen fixture";

std::string Frozen(const std::string& algorithm) {
  std::string name;
  for (const char c : algorithm) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ReadFile(TestDataPath("containers/" + name + ".nrv"));
}

// What a command prints, for getfacl.
std::string OutputOf(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  std::array<char, 4096> buffer;
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) != 0;) {
    text.append(buffer.data(), got);
  }
  ::pclose(pipe);
  return text;
}

bool HasAclTools() {
  return std::system("command -v setfacl >/dev/null && command -v getfacl >/dev/null") == 0;
}

// The ACL of path in getfacl's words, without the comment lines that name the file.
std::string AclOf(const std::string& path) {
  return OutputOf("getfacl -c -p '" + path + "' 2>&1");
}

class Rekey : public ::testing::Test {
 protected:
  int Index(const char* name) { return from_.IndexOfText(name); }

  // Gost to IDEA under "new", the cipher found.
  RekeyOutcome Run(const std::string& path, const RekeyOptions& given = {}) {
    RekeyOptions options = given;
    options.candidates = &candidates_;
    to_.Select(Index("IDEA"));
    return RekeyContainerFile(path, kPassphrase, from_, "new", to_, options);
  }
  // Whether the file is the frozen Gost container rekeyed by Run.
  bool RekeyedByRun(const std::string& path) {
    AlgorithmList algorithms(oldComponents_);
    algorithms.Select(Index("IDEA"));
    const std::string out = path + ".plain";
    const bool opened =
        DecryptFileCommand(path, out, "new", algorithms).result == FileCommandResult::Decrypted &&
        ReadFile(out) == plain_;
    ::unlink(out.c_str());
    return opened;
  }

  // The lists as the tool makes them: the same ciphers, different components.
  std::vector<std::unique_ptr<TNrv_blockcipher>> oldComponents_ = CreateCipherComponents();
  std::vector<std::unique_ptr<TNrv_blockcipher>> newComponents_ = CreateCipherComponents();
  AlgorithmList from_{oldComponents_};
  AlgorithmList to_{newComponents_};
  TempFolder folder_;
  std::string plain_ = ReadFile(TestDataPath("containers/plain.bin"));
  const ContainerCheckBlocks candidates_{kPassphrase, from_};
};

TEST_F(Rekey, BetweenCiphersTheResultIsWhatEncryptionMakesAndKeepsItsMode) {
  struct Case {
    const char* from;
    const char* to;  // nullptr: the container's own
    const char* newPassphrase;
    bool detect;  // the old cipher found among every cipher's check blocks
  };
  const Case cases[] = {
      {"Blowfish", "Rijndael", "new one", true},
      {"Rijndael", "Blowfish", kPassphrase, false},
      {"Gost", "IDEA", "", true},
      {"Misty1", "Cast128", kPassphrase, true},
      {"Cast128", nullptr, "another one", false},
      {"IDEA", "Misty1", "new one", false},
      {"Rijndael", "Gost", "new one", true},
  };
  const ContainerCheckBlocks candidates(kPassphrase, from_);
  const std::string path = folder_ / "sealed";
  WriteFile(folder_ / "plain", plain_);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + (c.to ? c.to : "itself"));
    WriteFile(path, Frozen(c.from));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    RekeyOptions options;
    if (c.detect) {
      options.candidates = &candidates;
      from_.Select(Index("IDEA") == Index(c.from) ? 0 : Index("IDEA"));  // not what decides
    } else {
      from_.Select(Index(c.from));
    }
    to_.Select(c.to ? Index(c.to) : AlgorithmList::kNone);
    std::uint64_t last = 0, total = 0;
    options.progress = [&](std::uint64_t done, std::uint64_t all) {
      last = done;
      total = all;
      return true;
    };
    const RekeyOutcome outcome =
        RekeyContainerFile(path, kPassphrase, from_, c.newPassphrase, to_, options);
    ASSERT_EQ(outcome.result, RekeyResult::Rekeyed);
    const int newIndex = c.to ? Index(c.to) : Index(c.from);
    EXPECT_EQ(outcome.from, static_cast<std::size_t>(Index(c.from)));
    EXPECT_EQ(outcome.to, static_cast<std::size_t>(newIndex));
    EXPECT_EQ(last, total);
    EXPECT_EQ(total, 2 * (plain_.size() + 32));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"plain", "sealed"}));
    for (const auto& component : oldComponents_) EXPECT_TRUE(IsWiped(*component));
    for (const auto& component : newComponents_) EXPECT_TRUE(IsWiped(*component));

    // The file commands, with the new cipher selected, open it and make the same bytes.
    AlgorithmList algorithms(oldComponents_);
    algorithms.Select(newIndex);
    FileCommandOptions inFolder;
    inFolder.baseFolder = folder_.Path();
    ASSERT_EQ(DecryptFileCommand("sealed", "back", c.newPassphrase, algorithms, inFolder).result,
              FileCommandResult::Decrypted);
    EXPECT_TRUE(ReadFile(folder_ / "back") == plain_);
    ASSERT_EQ(EncryptFileCommand("plain", "expected", c.newPassphrase, algorithms, inFolder).result,
              FileCommandResult::Encrypted);
    EXPECT_TRUE(ReadFile(path) == ReadFile(folder_ / "expected"));
    if (std::string(c.newPassphrase) != kPassphrase) {
      EXPECT_EQ(DecryptFileCommand("sealed", "old", kPassphrase, algorithms, inFolder).result,
                FileCommandResult::IncorrectPassphrase);
    }
    ::unlink((folder_ / "back").c_str());
    ::unlink((folder_ / "expected").c_str());
  }
}

TEST_F(Rekey, RefusalsLeaveTheFileAsItWas) {
  const std::string path = folder_ / "sealed";
  const std::string sealed = Frozen("Gost");
  WriteFile(path, sealed);
  WriteFile(folder_ / "short", "12345");
  const ContainerCheckBlocks candidates(kPassphrase, from_);
  RekeyOptions detect;
  detect.candidates = &candidates;
  from_.Select(Index("Gost"));
  to_.Select(Index("Gost"));
  const auto entries = folder_.Entries();

  // Another cipher selected, another passphrase: the container does not open.
  from_.Select(Index("Rijndael"));
  EXPECT_EQ(RekeyContainerFile(path, kPassphrase, from_, "new", to_).result,
            RekeyResult::IncorrectPassphrase);
  EXPECT_EQ(RekeyContainerFile(path, "frozen fixturE", from_, "new", to_, detect).result,
            RekeyResult::IncorrectPassphrase);
  // Already that cipher under that passphrase.
  const RekeyOutcome same = RekeyContainerFile(path, kPassphrase, from_, kPassphrase, to_, detect);
  EXPECT_EQ(same.result, RekeyResult::Unchanged);
  EXPECT_EQ(same.to, static_cast<std::size_t>(Index("Gost")));
  EXPECT_EQ(RekeyContainerFile(folder_ / "missing", kPassphrase, from_, "new", to_).result,
            RekeyResult::CannotOpenIn);
  EXPECT_THROW_MESSAGE(
      RekeyContainerFile(folder_ / "short", kPassphrase, from_, "new", to_, detect), InOutError,
      "Read beyond end of file");
  // Another name of the file would keep the old container.
  ASSERT_EQ(::link(path.c_str(), (folder_ / "other name").c_str()), 0);
  EXPECT_EQ(RekeyContainerFile(path, kPassphrase, from_, "new", to_, detect).result,
            RekeyResult::SeveralNames);
  ::unlink((folder_ / "other name").c_str());

  // A cancel in either pass, the reading back included, keeps the old file.
  for (const std::uint64_t at : {std::uint64_t{100}, std::uint64_t{sealed.size() + 100}}) {
    SCOPED_TRACE(at);
    RekeyOptions cancelled = detect;
    cancelled.progress = [at](std::uint64_t done, std::uint64_t) { return done < at; };
    EXPECT_THROW(RekeyContainerFile(path, kPassphrase, from_, "new", to_, cancelled),
                 OperationCancelled);
  }
  EXPECT_TRUE(ReadFile(path) == sealed);
  EXPECT_EQ(folder_.Entries(), entries);
  for (const auto& component : oldComponents_) EXPECT_TRUE(IsWiped(*component));
  for (const auto& component : newComponents_) EXPECT_TRUE(IsWiped(*component));
}

TEST_F(Rekey, ASecondRunOnTheFileIsRefusedWhileTheFirstHoldsIt) {
  const std::string path = folder_ / "sealed";
  WriteFile(path, Frozen("Gost"));
  // The second run starts while the first is reading, as two users' runs would overlap.
  std::string second;
  RekeyOptions first;
  first.progress = [&](std::uint64_t, std::uint64_t) {
    if (second.empty()) {
      second = MessageOf([&] {
        const auto oldComponents = CreateCipherComponents();
        const auto newComponents = CreateCipherComponents();
        AlgorithmList from(oldComponents), to(newComponents);
        to.Select(Index("Blowfish"));
        RekeyOptions options;
        options.candidates = &candidates_;
        RekeyContainerFile(path, kPassphrase, from, "other", to, options);
      });
    }
    return true;
  };
  EXPECT_EQ(Run(path, first).result, RekeyResult::Rekeyed);
  EXPECT_EQ(second, FileInUse().what());
  EXPECT_TRUE(RekeyedByRun(path));
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"sealed"}));
}

TEST_F(Rekey, AnAppendBeforeTheNewFileIsNamedKeepsTheOldFile) {
  const std::string path = folder_ / "sealed";
  const std::string sealed = Frozen("Gost");
  WriteFile(path, sealed);
  // Appended while the new file is read back, the last moment a callback sees.
  RekeyOptions options;
  bool appended = false;
  options.progress = [&](std::uint64_t done, std::uint64_t total) {
    if (!appended && done == total) {
      std::ofstream(path, std::ios::app | std::ios::binary) << "appended";
      appended = true;
    }
    return true;
  };
  EXPECT_THROW(Run(path, options), FileChangedMeanwhile);
  EXPECT_TRUE(ReadFile(path) == sealed + "appended");
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"sealed"}));
}

// The entry of folder/name as a walk through folder would find it.
platform::FolderEntry EntryOf(const std::string& folder, const std::string& name) {
  platform::FolderEntry entry;
  entry.folder =
      std::make_shared<platform::File>(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  entry.name = name;
  struct stat status {};
  EXPECT_EQ(::stat((folder + "/" + name).c_str(), &status), 0);
  entry.identity = {status.st_dev, status.st_ino};
  entry.size = static_cast<std::uint64_t>(status.st_size);
  return entry;
}

// A walked file swapped for a link before it is opened, while it is read or just before the
// new file is named: the rewrite never follows the link, whether it leads out of the folder
// or back to the file itself under another name, and leaves every file as it was.
TEST_F(Rekey, AWalkedFileIsReplacedOnlyWhereTheWalkFoundIt) {
  const std::string sealed = Frozen("Gost");
  const std::string path = folder_ / "sealed";
  const std::string moved = folder_ / "moved";
  const std::string outside = folder_ / "outside";
  enum class When { BeforeTheOpen, AtTheFirstRead, BeforeTheNaming };
  struct Case {
    const char* what;
    When when;
    const char* target;  // the link's; the file itself goes to moved
  } cases[] = {
      {"a link out, before the open", When::BeforeTheOpen, "outside"},
      {"a link out, while reading", When::AtTheFirstRead, "outside"},
      {"a link out, before the naming", When::BeforeTheNaming, "outside"},
      {"a link to itself, while reading", When::AtTheFirstRead, "moved"},
      {"a link to itself, before the naming", When::BeforeTheNaming, "moved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(path.c_str());
    ::unlink(moved.c_str());
    WriteFile(path, sealed);
    WriteFile(outside, sealed);
    RekeyOptions options;
    const platform::FolderEntry entry = EntryOf(folder_.Path(), "sealed");
    options.walked = &entry;
    bool swapped = false;
    const auto swap = [&] {
      ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
      ASSERT_EQ(::symlink(c.target, path.c_str()), 0);
      swapped = true;
    };
    if (c.when == When::BeforeTheOpen) swap();
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
      if (!swapped && (c.when == When::AtTheFirstRead || done == total)) swap();
      return true;
    };
    if (c.when == When::BeforeTheOpen) {
      const RekeyOutcome outcome = Run(path, options);
      EXPECT_EQ(outcome.result, RekeyResult::CannotOpenIn);
      EXPECT_EQ(outcome.systemError, platform::kEntryChanged);
    } else {
      EXPECT_THROW(Run(path, options), FileChangedMeanwhile);
    }
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(ReadFile(outside) == sealed);
    EXPECT_TRUE(ReadFile(moved) == sealed);
    struct stat link {};
    EXPECT_EQ(::lstat(path.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"sealed", "moved", "outside"}));
  }
}

// The moment between the open of the old file and that of the new one, which no callback
// reaches: a link put there is refused, never followed to the file it leads to.
TEST(InPlaceRewrite, ALinkAtAWalkedNameIsNotFollowedForTheNewFile) {
  TempFolder folder;
  const std::string path = folder / "sealed";
  for (const char* target : {"outside", "moved"}) {
    SCOPED_TRACE(target);
    ::unlink(path.c_str());
    WriteFile(path, "old");
    WriteFile(folder / "outside", "outside");
    const platform::FolderEntry entry = EntryOf(folder.Path(), "sealed");
    InPlaceRewrite rewrite;
    ASSERT_FALSE(rewrite.OpenOld(path, &entry));
    ASSERT_EQ(::rename(path.c_str(), (folder / "moved").c_str()), 0);
    ASSERT_EQ(::symlink(target, path.c_str()), 0);
    EXPECT_THROW(rewrite.OpenNew(), FileChangedMeanwhile);
    EXPECT_EQ(ReadFile(folder / "outside"), "outside");
    EXPECT_EQ(ReadFile(folder / "moved"), "old");
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"sealed", "moved", "outside"}));
    ::unlink((folder / "moved").c_str());
  }
}

// Untouched, the walked file is rekeyed in its folder as the file of a name is.
TEST_F(Rekey, AWalkedFileIsRekeyedInItsFolder) {
  const std::string path = folder_ / "sealed";
  WriteFile(path, Frozen("Gost"));
  const platform::FolderEntry entry = EntryOf(folder_.Path(), "sealed");
  RekeyOptions options;
  options.walked = &entry;
  EXPECT_EQ(Run(path, options).result, RekeyResult::Rekeyed);
  EXPECT_TRUE(RekeyedByRun(path));
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"sealed"}));
}

TEST_F(Rekey, AsRootTheFileKeepsItsOwnerGroupModeAclAndAttributes) {
  const SecondUser other;
  if (!other.Uid()) GTEST_SKIP() << other.SkipReason();
  if (!HasAclTools()) GTEST_SKIP() << "skipped: needs setfacl and getfacl (Debian's acl)";
  const std::string uid = std::to_string(*other.Uid()), gid = std::to_string(other.Gid());
  const std::string shared = folder_ / "shared", plain = folder_ / "plain";
  WriteFile(shared, Frozen("Gost"));
  WriteFile(plain, Frozen("Gost"));
  // A group-shared file with an ACL and attributes of its own; one without any in a folder
  // whose default ACL a new file would inherit.
  ASSERT_EQ(::chown(shared.c_str(), *other.Uid(), other.Gid()), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0660), 0);
  ASSERT_EQ(
      std::system(("setfacl -m u:" + uid + ":r,g:" + gid + ":rw,u:0:r '" + shared + "'").c_str()),
      0);
  ASSERT_EQ(::setxattr(shared.c_str(), "user.origin", "scanner", 7, 0), 0);
  ASSERT_EQ(::setxattr(shared.c_str(), "trusted.kept", "x", 1, 0), 0);
  ASSERT_EQ(::chown(plain.c_str(), *other.Uid(), 0), 0);
  ASSERT_EQ(::chmod(plain.c_str(), 0604), 0);
  ASSERT_EQ(std::system(("setfacl -d -m u:" + uid + ":rwx '" + folder_.Path() + "'").c_str()), 0);

  for (const std::string& path : {shared, plain}) {
    SCOPED_TRACE(path);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::string acl = AclOf(path);
    ASSERT_EQ(Run(path).result, RekeyResult::Rekeyed);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(AclOf(path), acl);
    EXPECT_TRUE(RekeyedByRun(path));
  }
  char value[16] = {};
  EXPECT_EQ(::getxattr(shared.c_str(), "user.origin", value, sizeof value), 7);
  EXPECT_EQ(std::string(value), "scanner");
  EXPECT_EQ(::getxattr(shared.c_str(), "trusted.kept", value, sizeof value), 1);
  EXPECT_LT(::getxattr(plain.c_str(), "system.posix_acl_access", value, sizeof value), 0);
}

TEST_F(Rekey, AUserWhoCannotGiveTheFileBackToItsOwnerChangesNothing) {
  if (!RunningAsRoot()) GTEST_SKIP() << "skipped: running as another user needs root";
  // root's container, writable by all, in a folder the other user may write in.
  const std::string path = folder_ / "sealed";
  const std::string sealed = Frozen("Gost");
  WriteFile(path, sealed);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
  const std::string result = InChild(
      [&] {
        const RekeyOutcome outcome = Run(path);
        return outcome.result == RekeyResult::CannotKeepOwner
                   ? std::string(std::strerror(outcome.systemError))
                   : "result " + std::to_string(static_cast<int>(outcome.result));
      },
      true);
  EXPECT_EQ(result, std::strerror(EPERM));
  EXPECT_TRUE(ReadFile(path) == sealed);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 0u);
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"sealed"}));
}

TEST_F(Rekey, LargeFilesOnSeveralThreadsGiveWhatEncryptionMakes) {
  // Whole chunks, whole chunks and a final piece shorter than a block, and pieces split across
  // chunks.
  constexpr std::size_t kChunk = std::size_t{4} << 20;
  const std::size_t sizes[] = {2 * kChunk, 2 * kChunk + 5, kChunk + (3 << 18) + 17};
  AlgorithmList algorithms(oldComponents_);
  FileCommandOptions inFolder;
  inFolder.baseFolder = folder_.Path();
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    WriteFile(folder_ / "plain", RandomBytes(size, static_cast<std::uint32_t>(size)));
    algorithms.Select(Index("Misty1"));
    ASSERT_EQ(EncryptFileCommand("plain", "sealed", kPassphrase, algorithms, inFolder).result,
              FileCommandResult::Encrypted);
    algorithms.Select(Index("Rijndael"));
    ASSERT_EQ(EncryptFileCommand("plain", "expected", "new", algorithms, inFolder).result,
              FileCommandResult::Encrypted);
    RekeyOptions options;
    options.parallel.from = 1;
    options.parallel.threads = 3;
    options.candidates = &candidates_;
    to_.Select(Index("Rijndael"));
    ASSERT_EQ(
        RekeyContainerFile(folder_ / "sealed", kPassphrase, from_, "new", to_, options).result,
        RekeyResult::Rekeyed);
    EXPECT_TRUE(ReadFile(folder_ / "sealed") == ReadFile(folder_ / "expected"));
    ::unlink((folder_ / "expected").c_str());
  }
}

}  // namespace
}  // namespace norvane::test
