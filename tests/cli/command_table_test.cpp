// Each command's row is all that the parser, Run, help and completions know of it, so its
// facts must hold together and the parser must act on them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_table.h"

namespace norvane::cli {
namespace {

// Every row in the table goes through the same checks, so a new command is covered as soon as its
// row exists.
TEST(CommandTable, EveryRowIsACommandThatCanRun) {
  std::set<Command> seen;
  for (const CommandRow& row : Commands()) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(row.command, Command::None);
    // insert returns false in second when the command is already in the set, so two rows for one
    // command fail here.
    EXPECT_TRUE(seen.insert(row.command).second) << "a second row";
    EXPECT_NE(row.handling.run, nullptr);
    // Comparing two booleans checks both directions: a Files row must have checkOperands, and a
    // row with any other operands must leave it null.
    EXPECT_EQ(row.handling.checkOperands != nullptr, row.handling.operands == Operands::Files);
    // A file command runs each file as a job of the front door, which names its OUT.
    EXPECT_EQ(row.handling.action.has_value(), row.handling.operands == Operands::Files);
  }
}

TEST(CommandTable, FactsAgreeWithTheSynopsisAndTheOptions) {
  for (const CommandRow& row : Commands()) {
    SCOPED_TRACE(row.name);
    const std::string operands = row.operands;
    switch (row.handling.operands) {
      case Operands::None:
        EXPECT_EQ(operands, "");
        break;
      case Operands::OptionalFile:
        EXPECT_EQ(operands, "[FILE]");
        break;
      case Operands::Files:
        EXPECT_TRUE(operands.ends_with("...")) << operands;
        break;
    }
    EXPECT_EQ(row.operandCompletion == Completion::File, row.handling.operands != Operands::None);
    if (row.handling.cipherDefault == CipherDefault::Auto) {
      EXPECT_TRUE(Accepts(row, Option::Cipher));
      EXPECT_EQ(row.handling.operands, Operands::Files) << "reads containers from its operands";
    }
    // Under WithFormatAge, --work-factor and --armor count only beside --format age, so a row that
    // takes either must take --format as well.
    if (row.handling.ageOptions == AgeOptions::WithFormatAge &&
        (Accepts(row, Option::WorkFactor) || Accepts(row, Option::Armor))) {
      EXPECT_TRUE(Accepts(row, Option::Format)) << "an age option it could never take";
    }
    if (row.handling.ageOptions != AgeOptions::WithFormatAge) {
      EXPECT_TRUE(Accepts(row, Option::WorkFactor));
    }
  }
}

TEST(CommandTable, TheParserFollowsEachRow) {
  for (const CommandRow& row : Commands()) {
    SCOPED_TRACE(row.name);
    const bool files = row.handling.operands == Operands::Files;
    // The three parses tell the operand kinds apart: None passes with no operand only,
    // OptionalFile with none or one, Files with one or two but not with none.
    const ParseResult none = ParseArguments({row.name});
    EXPECT_EQ(none.Ok(), !files) << none.error;
    const ParseResult two = ParseArguments({row.name, "in", "other"});
    EXPECT_EQ(two.Ok(), files) << two.error;
    const ParseResult single = ParseArguments({row.name, "in"});
    EXPECT_EQ(single.Ok(), row.handling.operands != Operands::None) << single.error;
    // A failed parse leaves no arguments worth judging, so a command without operands skips the
    // check of its default cipher.
    if (single.Ok()) {
      EXPECT_EQ(IsAutoCipher(single.arguments), row.handling.cipherDefault == CipherDefault::Auto);
    }

    if (!Accepts(row, Option::Cipher)) continue;
    // The capitals check that auto is matched in any letter case.
    std::vector<std::string> automatic = {row.name, "-c", "AUTO"};
    // Without an operand a Files row would fail for that reason, whatever it made of the cipher.
    if (files) automatic.push_back("in");
    EXPECT_EQ(ParseArguments(automatic).Ok(), row.handling.cipherDefault == CipherDefault::Auto);
  }
}

}  // namespace
}  // namespace norvane::cli
