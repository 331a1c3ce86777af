// The names a job writes when given none, the files a walk hands to each action, and the
// window's proposals: all made from the formats' endings, which must be matched exactly and
// only at the end of a name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/jobs/out_names.h"

namespace norvane::jobs {
namespace {

std::optional<std::string> Name(const char* name) {
  return name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

TEST(OutNames, EachActionAddsOrTakesOffTheEndingOfItsFormat) {
  const struct {
    const char* in;
    const char* decrypted;  // the default out names; nullptr: none
    const char* migrated;
    // The walks that take it as a folder entry: Encrypt, Decrypt, Migrate, Checked (verify
    // and rekey); nullptr for a path, which no walk is given.
    const char* walks;
    const char* fromContainer;  // the window decrypting it as a container
    const char* fromAge;        // and as an age file
  } cases[] = {
      {"a.txt", nullptr, nullptr, "E", "a.txt.decrypted", "a.txt.decrypted"},
      {"a.txt~nrv", "a.txt", "a.txt.age", "DMC", "a.txt", "a.txt~nrv.decrypted"},
      {"a.age", "a", nullptr, "EDC", "a.age.decrypted", "a"},
      // Only the ending: nothing would be left of the name.
      {"~nrv", nullptr, nullptr, "C", "~nrv.decrypted", "~nrv.decrypted"},
      {".age", nullptr, nullptr, "EC", ".age.decrypted", ".age.decrypted"},
      // An ending in other letters is none.
      {"a~NRV", nullptr, nullptr, "E", "a~NRV.decrypted", "a~NRV.decrypted"},
      {"a.AGE", nullptr, nullptr, "E", "a.AGE.decrypted", "a.AGE.decrypted"},
      {"a~nrv.bak", nullptr, nullptr, "E", "a~nrv.bak.decrypted", "a~nrv.bak.decrypted"},
      // Both endings, or one twice: only the last comes off.
      {"a~nrv~nrv", "a~nrv", "a~nrv.age", "DMC", "a~nrv", "a~nrv~nrv.decrypted"},
      {"a~nrv.age", "a~nrv", nullptr, "EDC", "a~nrv.age.decrypted", "a~nrv"},
      {"a.age~nrv", "a.age", "a.age.age", "DMC", "a.age", "a.age~nrv.decrypted"},
      // What is left is the folder itself or the one above it: no walk decrypts onto it.
      {".~nrv", ".", "..age", "C", ".", ".~nrv.decrypted"},
      {"..~nrv", "..", "...age", "C", "..", "..~nrv.decrypted"},
      {"..age", ".", nullptr, "EC", "..age.decrypted", "."},
      {"...~nrv", "...", "....age", "DMC", "...", "...~nrv.decrypted"},
      {"....age", "...", nullptr, "EDC", "....age.decrypted", "..."},
      // Paths: the window leaves no name that is a folder's.
      {"", nullptr, nullptr, nullptr, ".decrypted", ".decrypted"},
      {"dir/a.txt~nrv", "dir/a.txt", "dir/a.txt.age", nullptr, "dir/a.txt",
       "dir/a.txt~nrv.decrypted"},
      {"dir/~nrv", "dir/", "dir/.age", nullptr, "dir/~nrv.decrypted", "dir/~nrv.decrypted"},
      {"dir/.age", "dir/", nullptr, nullptr, "dir/.age.decrypted", "dir/.age.decrypted"},
  };
  const struct {
    char letter;
    Action action;
  } walks[] = {{'E', Action::Encrypt},
               {'D', Action::Decrypt},
               {'M', Action::Migrate},
               {'C', Action::Verify},
               {'C', Action::Rekey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::string in = c.in;
    // Encryption adds the ending of what it writes, whatever the name already ends in.
    EXPECT_EQ(DefaultOutName(Action::Encrypt, in, Format::Container), in + "~nrv");
    EXPECT_EQ(DefaultOutName(Action::Encrypt, in, Format::Detect), in + "~nrv");
    EXPECT_EQ(DefaultOutName(Action::Encrypt, in, Format::Age), in + ".age");
    EXPECT_EQ(ProposedOutName(Action::Encrypt, in, Format::Container), in + "~nrv");

    EXPECT_EQ(DefaultOutName(Action::Decrypt, in), Name(c.decrypted));
    EXPECT_EQ(DefaultOutName(Action::Migrate, in), Name(c.migrated));
    EXPECT_EQ(DefaultOutName(Action::Verify, in), std::nullopt);
    EXPECT_EQ(DefaultOutName(Action::Rekey, in), std::nullopt);

    if (c.walks != nullptr) {
      for (const auto& walk : walks) {
        EXPECT_EQ(TakenByWalk(walk.action, in),
                  std::string(c.walks).find(walk.letter) != std::string::npos)
            << "walk " << walk.letter;
      }
    }

    EXPECT_EQ(ProposedOutName(Action::Decrypt, in, Format::Container), c.fromContainer);
    EXPECT_EQ(ProposedOutName(Action::Decrypt, in, Format::Age), c.fromAge);
  }
}

}  // namespace
}  // namespace norvane::jobs
