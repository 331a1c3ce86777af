// -r: the names a walk deals with, and norvane-cli over a tree with nested folders, links,
// hidden files and existing OUTs.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "cli/tree_names.h"
#include "cli/tree_walk.h"
#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace norvane::cli {
namespace {

TEST(TreeNames, PathsEntriesAndWhatEachCommandTakes) {
  EXPECT_EQ(ChildPath("docs", "a"), "docs/a");
  EXPECT_EQ(ChildPath("docs/", "a"), "docs/a");
  EXPECT_EQ(ChildPath("/", "etc"), "/etc");
  EXPECT_EQ(ChildPath("./-", ".x"), "./-/.x");
  for (const char* name : {"", ".", "..", "a/b"}) EXPECT_FALSE(IsEntryName(name)) << name;
  EXPECT_FALSE(IsEntryName(std::string_view("a\0b", 3)));
  for (const char* name : {"a", ".hidden", "...", "-", "~nrv", " "}) {
    EXPECT_TRUE(IsEntryName(name)) << name;
  }
  const struct {
    const char* name;
    bool encrypted, decrypted, checked;  // checked: by verify and rekey
  } cases[] = {
      {"a.txt", true, false, false},      {"a.txt~nrv", false, true, true},
      {".hidden~nrv", false, true, true}, {"~nrv", false, false, true},
      {"a~NRV", true, false, false},      {"a~nrv~nrv", false, true, true},
      {"a~nrv.bak", true, false, false},  {".~nrv", false, false, true},
      {"..~nrv", false, false, true},     {"...~nrv", false, true, true},
      {"a.age", true, true, true},        {"a.AGE", true, false, false},
      {"a.age.txt", true, false, false},  {"age", true, false, false},
      {".age", true, false, true},        {"..age", true, false, true},
      {"...age", true, false, true},      {"....age", true, true, true},
      {".hidden.age", true, true, true},  {"a~nrv.age", true, true, true},
      {"a.age~nrv", false, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TakenByCommand(Command::EncryptFile, c.name), c.encrypted) << c.name;
    EXPECT_EQ(TakenByCommand(Command::DecryptFile, c.name), c.decrypted) << c.name;
    EXPECT_EQ(TakenByCommand(Command::Verify, c.name), c.checked) << c.name;
    EXPECT_EQ(TakenByCommand(Command::Rekey, c.name), c.checked) << c.name;
  }
  EXPECT_EQ(RecursionSummary(Command::EncryptFile, 12, 1), "12 files encrypted, 1 failed");
  EXPECT_EQ(RecursionSummary(Command::DecryptFile, 1, 0), "1 file decrypted");
  EXPECT_EQ(RecursionSummary(Command::EncryptFile, 0, 0), "0 files encrypted");
}

using test::FileExists;
using test::ReadFile;
using test::RunCli;
using test::TempFolder;
using test::WriteFile;

std::set<std::string> Below(const TempFolder& folder, const std::string& sub) {
  std::set<std::string> names;
  const WalkResult all = WalkFolder(folder / sub, Command::EncryptFile);
  const WalkResult sealed = WalkFolder(folder / sub, Command::DecryptFile);
  for (const auto* list : {&all.files, &sealed.files}) {
    for (const auto& file : *list) names.insert(file.path.substr(folder.Path().size() + 1));
  }
  return names;
}

// What the walk found is opened again only while it is that regular file: whatever is put
// in its place (a link, a FIFO, another file) is refused at once, without waiting.
TEST(TreeWalk, EntryOpensOnlyTheFileTheWalkSaw) {
  TempFolder folder;
  WriteFile(folder / "other", "other");
  WriteFile(folder / "a", "a");
  const WalkResult walk = WalkFolder(folder.Path(), Command::EncryptFile);
  ASSERT_EQ(walk.files.size(), 2u);
  const WalkedFile& a = walk.files.front();
  ASSERT_EQ(a.entry.name, "a");
  platform::InputFile same;
  EXPECT_TRUE(same.Open(a.entry));
  EXPECT_EQ(same.KnownSize(), 1u);
  const std::string path = folder / "a";
  const struct {
    const char* what;
    std::function<void()> replace;
  } swaps[] = {
      {"a link to another file",
       [&] { ASSERT_EQ(::symlink((folder / "other").c_str(), path.c_str()), 0); }},
      {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"another file", [&] { WriteFile(path, "a"); }},
  };
  for (const auto& swap : swaps) {
    SCOPED_TRACE(swap.what);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    swap.replace();
    platform::InputFile changed;
    errno = 0;
    EXPECT_FALSE(changed.Open(a.entry));
    EXPECT_EQ(errno, platform::kEntryChanged);
  }
}

TEST(Recursive, EncryptsTheTreeAndDecryptsItBack) {
  TempFolder folder;
  test::WritePassphraseFile(folder / "pw", "tree pass\n");
  for (const char* sub : {"tree", "tree/a", "tree/a/b", "tree/.hidden", "elsewhere"}) {
    ASSERT_EQ(::mkdir((folder / sub).c_str(), 0755), 0);
  }
  WriteFile(folder / "tree/top", "top");
  WriteFile(folder / "tree/a/b/deep", std::string(20000, 'd'));
  WriteFile(folder / "tree/.hidden/.dot", "dot");
  WriteFile(folder / "tree/empty", "");
  WriteFile(folder / "elsewhere/outside", "outside");
  // Links lead out of the tree and back into it: neither is followed or taken.
  ASSERT_EQ(::symlink("../elsewhere", (folder / "tree/a/folder-link").c_str()), 0);
  ASSERT_EQ(::symlink("../top", (folder / "tree/a/file-link").c_str()), 0);
  ASSERT_EQ(::mkfifo((folder / "tree/fifo").c_str(), 0600), 0);
  WriteFile(folder / "tree/a/b/deep~nrv", "an existing OUT");
  const std::set<std::string> plain = {"tree/top", "tree/a/b/deep", "tree/.hidden/.dot",
                                       "tree/empty"};

  // An existing OUT stops the whole run before anything is read, as for several INs.
  auto r = RunCli({{"encrypt-file", "-r", "--passphrase-file=pw", "tree"}, folder.Path(), "", {}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "norvane-cli: 'tree/a/b/deep~nrv' exists; use --force to replace it\n");
  EXPECT_EQ(ReadFile(folder / "tree/a/b/deep~nrv"), "an existing OUT");

  r = RunCli({{"encrypt-file", "-rf", "--threads=3", "--passphrase-file=pw", "tree/"},
              folder.Path(),
              "",
              {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "norvane-cli: 4 files encrypted\n");
  EXPECT_FALSE(FileExists(folder / "elsewhere/outside~nrv"));
  std::set<std::string> expected = plain;
  for (const auto& name : plain) expected.insert(name + "~nrv");
  EXPECT_EQ(Below(folder, "tree"), expected);
  EXPECT_EQ(ReadFile(folder / "tree/a/b/deep~nrv").size(), 20032u);

  // Back, with one container cut short among them: it fails on its own.
  for (const auto& name : plain)
    ::rename((folder / name).c_str(), (folder / (name + ".orig")).c_str());
  WriteFile(folder / "tree/a/cut~nrv", "12345");
  r = RunCli({{"decrypt-file", "-r", "--passphrase-file=pw", "tree"}, folder.Path(), "", {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "norvane-cli: tree/a/cut~nrv: not a container (shorter than its 32-byte check block)\n"
            "norvane-cli: 4 files decrypted, 1 failed\n");
  for (const auto& name : plain) {
    EXPECT_TRUE(ReadFile(folder / name) == ReadFile(folder / (name + ".orig"))) << name;
  }
  EXPECT_FALSE(FileExists(folder / "tree/a/cut"));
}

}  // namespace
}  // namespace norvane::cli
