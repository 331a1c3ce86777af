/*
 * Pins the exact wording of error messages and what an error object carries besides its text. A
 * table written out by hand pairs codes and sample arguments with the finished message; one test
 * builds an Exception from each row and compares, then counts through the code numbers to find any
 * without a row. The other tests put text that looks like a placeholder through ErrorText, and
 * look at the code, system number, reason and output flag of InOutError objects. The table is
 * constant and read by a single test, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace norvane::test {
namespace {

// One row: an error built from code and arguments must give exactly text. Codes are collected in a
// set as the table is walked, so the order of the rows has no effect on the result.
struct FrozenText {
  // Stands in one row at most, since a second row with the same code fails the test. The two
  // NoTerminalForPassphrase rows sit in opposite branches of an #ifdef, so a build sees one of
  // them.
  ErrorCode code;
  // Values for the places in the message, already turned to text, numbers included: {"Blowfish",
  // "0"} gives "Blowfish: Invalid key size - 0". Empty for a message that takes none.
  std::vector<std::string> arguments;
  // Points at a string literal, which lives as long as the program, so there is nothing to free.
  // Characters outside ASCII are written as their UTF-8 bytes in hex escapes, which keeps them
  // independent of the source file's encoding.
  const char* text;  // as users have always read it
};

// Written out here rather than taken from the table, so a changed text fails.
const FrozenText kFrozen[] = {
    {ErrorCode::FileNotFound, {}, "File not found"},
    {ErrorCode::InvalidFilename, {}, "Invalid filename"},
    {ErrorCode::TooManyOpenFiles, {}, "Too many open files"},
    {ErrorCode::FileAccessDenied, {}, "File access denied"},
    {ErrorCode::DiskFull, {}, "Disk full"},
    {ErrorCode::IoError, {"5"}, "I/O error 5"},
    {ErrorCode::ReadBeyondEndOfFile, {}, "Read beyond end of file"},
    {ErrorCode::OutputExists, {}, "The out file exists"},
    {ErrorCode::OperationCancelled, {}, "Operation cancelled"},
    {ErrorCode::ListIndexOutOfBounds, {"-1"}, "List index out of bounds (-1)"},
    {ErrorCode::FileInUse,
     {},
     "in use by another rekey or migrate (it holds the file's lock); try again once that has "
     "ended"},
    {ErrorCode::FileChangedMeanwhile,
     {},
     "changed by another program meanwhile; the file is kept as it is now"},
    {ErrorCode::RekeyVerificationFailed,
     {},
     "the new container does not decrypt to the old one's bytes; the file is kept"},
    {ErrorCode::CannotOpenFile, {"/tmp/a b.txt"}, "Cannot open file /tmp/a b.txt"},
    {ErrorCode::CannotCreateFile, {"out.txt"}, "Cannot create file out.txt"},
    {ErrorCode::TextExceedsMemoCapacity, {}, "Text exceeds memo capacity"},
    {ErrorCode::Base64IncorrectFormat, {}, "Base64: Incorrect string format"},
    {ErrorCode::NotInitialized, {"SHA1"}, "SHA1: Not initialized"},
    {ErrorCode::InvalidKeySize, {"Blowfish", "0"}, "Blowfish: Invalid key size - 0"},
    {ErrorCode::LineCharacterOutsideCharacterSet,
     {"3", "\xE4\xB8\x80", "U+4E00"},
     "Line 3: the character \"\xE4\xB8\x80\" (U+4E00) is not in the Windows-1252 character set"},
    {ErrorCode::LineNotUtf8, {"4"}, "Line 4 is not valid UTF-8 text"},
    {ErrorCode::PassphraseTooLong, {"32"}, "The passphrase is longer than 32 characters"},
    {ErrorCode::PassphraseTooLongBytes, {"1024"}, "The passphrase is longer than 1024 bytes"},
    {ErrorCode::PassphraseCharacterOutsideCharacterSet,
     {"3"},
     "Character 3 of the passphrase is not in the Windows-1252 character set"},
    {ErrorCode::PassphraseCharacterOutsideCharacterSetAgeTakesIt,
     {"3"},
     "Character 3 of the passphrase is not in the Windows-1252 character set; --format age "
     "takes any UTF-8 text"},
    {ErrorCode::PassphraseNotUtf8, {}, "The passphrase is not valid UTF-8 text"},
#ifdef _WIN32
    {ErrorCode::NoTerminalForPassphrase,
     {"--new-passphrase"},
     "no console to ask for the passphrase; use --new-passphrase-file"},
#else
    {ErrorCode::NoTerminalForPassphrase,
     {"--new-passphrase"},
     "no terminal to ask for the passphrase; use --new-passphrase-file or --new-passphrase-fd"},
#endif
    {ErrorCode::CannotReadPassphraseFromTerminal,
     {},
     "cannot read the passphrase from the terminal"},
    {ErrorCode::PassphrasesDoNotMatch, {}, "the passphrases do not match"},
    {ErrorCode::PassphraseSourceFailed,
     {"--passphrase-fd 9", "Bad file descriptor"},
     "--passphrase-fd 9: Bad file descriptor"},
    {ErrorCode::NotAnAgeFile, {}, "Not an age file"},
    {ErrorCode::UnsupportedAgeFileVersion, {}, "Unsupported age file version"},
    {ErrorCode::AgeFileNotPassphraseProtected,
     {},
     "The age file is not encrypted with a passphrase"},
    {ErrorCode::WorkFactorTooHigh,
     {"30", "22"},
     "The age file asks for scrypt work factor 30, more than the allowed maximum of 22; a "
     "higher maximum work factor opens it"},
    {ErrorCode::WorkFactorOutOfRange, {"1", "30"}, "The scrypt work factor must be from 1 to 30"},
    {ErrorCode::NotEnoughMemoryForScrypt, {"30"}, "Not enough memory for scrypt work factor 30"},
    {ErrorCode::CryptoLibraryCouldNotStart, {}, "The cryptographic library could not start"},
    {ErrorCode::AgeRekeyVerificationFailed,
     {},
     "The new age file does not give back the old one's plaintext; the file is kept"},
    {ErrorCode::MigrateVerificationFailed,
     {},
     "The new age file does not give back the container's plaintext; it was not kept"},
    {ErrorCode::AgeFileCannotBeReadBack,
     {},
     "The new age file cannot be read back to check it; write it to a regular file"},
    {ErrorCode::AgeHeaderInvalidArgument,
     {},
     "Damaged age file: a recipient line has an empty or invalid argument"},
    {ErrorCode::AgeHeaderLineTooLong, {}, "Damaged age file: a header line is too long"},
    {ErrorCode::AgeHeaderEndsBeforeMac, {}, "Damaged age file: the header ends before its MAC"},
    {ErrorCode::AgeHeaderTooLong, {}, "Damaged age file: the header is too long"},
    {ErrorCode::AgeHeaderBodyLineTooLong,
     {},
     "Damaged age file: a recipient body line is too long"},
    {ErrorCode::AgeHeaderBodyNotCanonical,
     {},
     "Damaged age file: a recipient body is not canonical Base64"},
    {ErrorCode::AgeHeaderMacLineMalformed,
     {},
     "Damaged age file: the header MAC line is malformed"},
    {ErrorCode::AgeHeaderUnknownLine,
     {},
     "Damaged age file: a header line is neither a recipient nor the MAC"},
    {ErrorCode::AgeHeaderNoRecipient, {}, "Damaged age file: the header has no recipient"},
    {ErrorCode::AgePassphraseRecipientNotAlone,
     {},
     "Damaged age file: a passphrase recipient must be the only one"},
    {ErrorCode::AgePassphraseRecipientMalformed,
     {},
     "Damaged age file: the passphrase recipient is malformed"},
    {ErrorCode::AgePassphraseSaltMalformed,
     {},
     "Damaged age file: the passphrase recipient's salt is malformed"},
    {ErrorCode::AgePassphraseWorkFactorMalformed,
     {},
     "Damaged age file: the passphrase recipient's work factor is malformed"},
    {ErrorCode::AgePassphraseBodyWrongLength,
     {},
     "Damaged age file: the passphrase recipient's body has the wrong length"},
    {ErrorCode::AgeHeaderMacMismatchOnVerify,
     {},
     "Damaged age file: the header does not match its MAC"},
    {ErrorCode::AgeHeaderMacMismatch,
     {},
     "Damaged or altered age file: the header does not match its MAC"},
    {ErrorCode::AgeEndsBeforePayload,
     {},
     "Damaged or altered age file: the file ends before its payload"},
    {ErrorCode::AgeEndsBeforeFirstChunk,
     {},
     "Damaged or altered age file: the file ends before its first chunk"},
    {ErrorCode::AgeLastChunkEmpty, {}, "Damaged or altered age file: the last chunk is empty"},
    {ErrorCode::AgeEndsInsideChunk,
     {},
     "Damaged or altered age file: the file ends inside a chunk"},
    {ErrorCode::AgeEndsBeforeLastChunk,
     {},
     "Damaged or altered age file: the file ends before its last chunk"},
    {ErrorCode::AgeDataAfterLastChunk,
     {},
     "Damaged or altered age file: there is data after the last chunk"},
    {ErrorCode::AgeChunkNotAuthentic,
     {"2"},
     "Damaged or altered age file: chunk 2 does not authenticate"},
    {ErrorCode::ArmorNoBeginLine, {}, "Damaged age armor: no begin line"},
    {ErrorCode::ArmorTextBeforeBeginLine, {}, "Damaged age armor: text before the begin line"},
    {ErrorCode::ArmorNothingAfterBeginLine, {}, "Damaged age armor: nothing after the begin line"},
    {ErrorCode::ArmorWrongBeginLine,
     {"'-----BEGIN AGE ENCRYPTED FILE-----x'"},
     "Damaged age armor: the begin line reads '-----BEGIN AGE ENCRYPTED FILE-----x', not "
     "'-----BEGIN AGE ENCRYPTED FILE-----'"},
    {ErrorCode::ArmorTextAfterEndLine, {}, "Damaged age armor: text after the end line"},
    {ErrorCode::ArmorNoEndLine, {}, "Damaged age armor: no end line"},
    {ErrorCode::ArmorLineTooLong, {}, "Damaged age armor: a line is longer than 64 columns"},
    {ErrorCode::ArmorNoData, {}, "Damaged age armor: no data between the begin and end lines"},
    {ErrorCode::ArmorShortLineBeforeEnd, {}, "Damaged age armor: a short line before the end"},
    {ErrorCode::ArmorLineWrongLength, {}, "Damaged age armor: a line of the wrong length"},
    {ErrorCode::ArmorBase64NotCanonical, {}, "Damaged age armor: the Base64 is not canonical"},
};

// Checks both ways: each row must match what Exception gives, and each number below
// kErrorCodeCount must have a row. The first loop alone would pass when a new code was never added
// to the table; the second goes by number and finds it. A failed EXPECT does not stop the loops,
// so one run shows all the texts that differ.
TEST(ErrorTexts, EveryCodeKeepsTheTextUsersKnow) {
  // Serves both loops: the first uses it to find a code listed twice, the second to find one not
  // listed.
  std::set<ErrorCode> seen;
  for (const FrozenText& frozen : kFrozen) {
    const Exception error(frozen.code, frozen.arguments);
    EXPECT_EQ(error.Code(), frozen.code);
    // Compares the characters. EXPECT_EQ on two char pointers would compare addresses, which
    // differ even when the texts are equal.
    EXPECT_STREQ(error.what(), frozen.text);
    // insert returns a pair whose second is false when the code was there already, so a repeated
    // row fails here.
    EXPECT_TRUE(seen.insert(frozen.code).second) << frozen.text << " is listed twice";
  }
  // A new code needs its row here, and with it a text of its own.
  for (int code = 0; code < kErrorCodeCount; ++code) {
    // The cast relies on codes numbered from 0 without gaps: with a count of 3, the values 0, 1
    // and 2 are looked up. A gap would be reported as a missing row, and a code numbered at or
    // above the count would not be looked up at all.
    EXPECT_TRUE(seen.contains(static_cast<ErrorCode>(code))) << "code " << code << " has no row";
  }
}

// Arguments must go in during one pass over the message. If they were replaced one after another,
// the first check would turn its "%2" into the second argument and read "7: Invalid key size - 7".
TEST(ErrorTexts, ArgumentsArePutInOnceAndAsTheyAre) {
  // A name that holds a placeholder, or a percent sign, is shown as it is.
  EXPECT_EQ(ErrorText(ErrorCode::InvalidKeySize, {"%2", "7"}), "%2: Invalid key size - 7");
  // The argument holds the placeholder it is put in for: looking at inserted text again would put
  // the name inside itself. The percent sign before the space must come through unchanged too.
  EXPECT_EQ(ErrorText(ErrorCode::CannotOpenFile, {"100% %1.txt"}), "Cannot open file 100% %1.txt");
  EXPECT_EQ(Exception(ErrorCode::CannotOpenFile, {"x"}).Arguments(), std::vector<std::string>{"x"});
}

// Goes through the factory functions of InOutError: some take no system number, others are handed
// one, and the checks show what each kind leaves in the object.
TEST(InOutErrors, CarryTheirCodeAndTheSystemsNumber) {
  // No system number is passed in, so the number must be 0 and the reason an empty string.
  const InOutError shortRead = InOutError::ReadBeyondEndOfFile();
  EXPECT_EQ(shortRead.Code(), ErrorCode::ReadBeyondEndOfFile);
  EXPECT_EQ(shortRead.SystemErrorNumber(), 0);
  EXPECT_EQ(shortRead.SystemReason(), "");
  EXPECT_EQ(InOutError::DiskFull().Code(), ErrorCode::DiskFull);
  // 12345 has no code of its own, so it ends up as IoError with the number in the text.
  const InOutError output = InOutError::FromOutputSystemError(12345);
  EXPECT_TRUE(output.OnOutput());
  // The same number through the other factory must not carry the output mark, so the mark depends
  // on the factory chosen and not on the number. Without this check an OnOutput that gave true for
  // everything would pass.
  EXPECT_FALSE(InOutError::FromSystemError(12345).OnOutput());
  EXPECT_EQ(output.Code(), ErrorCode::IoError);
  EXPECT_STREQ(output.what(), "I/O error 12345");
  // The number has become the message's one argument, as decimal text.
  EXPECT_EQ(output.Arguments(), std::vector<std::string>{"12345"});
}

}  // namespace
}  // namespace norvane::test
