// The whole public age test kit through norvane-cli, as a user meets its files: every file
// with a passphrase ends as its "expect" line says, and every file for an X25519 or hybrid
// identity, which Norvane does not hold, is refused cleanly: exit status 1, one line naming
// the file, nothing left behind.
#include <dirent.h>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/age_test_support.h"
#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

using age::test::KitVector;

std::vector<std::string> KitVectorNames() {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(NORVANE_AGE_TESTKIT_DIR)) {
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A refusal names the file and says why in one line.
void ExpectOneLineAbout(const std::string& err, const std::string& file) {
  EXPECT_TRUE(err.starts_with("norvane-cli: " + file + ": ")) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

void CheckVector(const std::string& name, const KitVector& vector, TempFolder& folder) {
  const std::string expect = vector.Key("expect");
  const std::string passphrase = vector.Key("passphrase");
  const bool withPassphrase = !passphrase.empty();
  WriteFile(folder / "in.age", vector.file);
  // Files for identities get a passphrase all the same: they must still be refused.
  WritePassphraseFile(folder / "pw", (withPassphrase ? passphrase : "password") + "\n");
  const std::set<std::string> before = folder.Entries();

  const CliResult r = RunCli({{"decrypt-file", "--passphrase-file", "pw", "-o", "out", "in.age"},
                              folder.Path(),
                              "",
                              std::nullopt});
  const CliResult piped = RunCli({{"decrypt-file", "--passphrase-file", "pw", "-o", "-", "-"},
                                  folder.Path(),
                                  vector.file,
                                  std::nullopt});
  if (withPassphrase && expect == "success") {
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(age::test::Sha256Of(ReadFile(folder / "out")), Hex(vector.Key("payload")));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(age::test::Sha256Of(piped.out), Hex(vector.Key("payload")));
    ::unlink((folder / "out").c_str());
    return;
  }
  if (withPassphrase && expect == "no match") {
    // No stanza opens: a wrong passphrase, or no stanza that is a passphrase's at all (an
    // unknown type such as "Scrypt"), which the kit does not tell apart.
    const std::string why =
        r.status == 3 ? "Incorrect passphrase" : "The age file is not encrypted with a passphrase";
    EXPECT_EQ(r.err, "norvane-cli: in.age: " + why + "\n");
    EXPECT_TRUE(r.status == 3 || r.status == 1) << r.status;
    EXPECT_EQ(piped.status, r.status);
  } else {
    // header, HMAC, payload and armor failures; every identity file.
    EXPECT_EQ(r.status, 1) << r.err;
    ExpectOneLineAbout(r.err, "in.age");
    EXPECT_EQ(piped.status, 1) << piped.err;
    ExpectOneLineAbout(piped.err, "standard input");
    if (expect == "armor failure") {
      EXPECT_NE(r.err.find("Damaged age armor: "), std::string::npos) << r.err;
    }
  }
  // Nothing of a refused file is released: the whole file is authenticated before its name
  // appears, and on a stream the kit's failures all come before the first chunk.
  EXPECT_EQ(folder.Entries(), before);
  EXPECT_EQ(piped.out, "") << name;
}

TEST(AgeTestKit, EveryVectorEndsAsItsExpectLineSays) {
  const std::vector<std::string> names = KitVectorNames();
  ASSERT_FALSE(names.empty()) << "no age test kit in " NORVANE_AGE_TESTKIT_DIR
                                 "; scripts/install-deps.sh installs it";
  std::size_t withPassphrase = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const KitVector vector = age::test::ReadKitVectorFile(NORVANE_AGE_TESTKIT_DIR "/" + name);
    ASSERT_FALSE(vector.Key("expect").empty());
    if (!vector.Key("passphrase").empty()) ++withPassphrase;
    TempFolder folder;
    CheckVector(name, vector, folder);
  }
  // The kit is read as a whole: its passphrase files are among what was found.
  EXPECT_GE(withPassphrase, 2u);
}

}  // namespace
}  // namespace norvane::test
