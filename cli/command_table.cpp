// The one description of norvane-cli's commands and options: the parser, --help, the manual
// page and the shell completions are all made from these tables.
#include "cli/command_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/age/scrypt_recipient.h"
#include "app/commands/passphrase_generator.h"
#include "cli/operand_checks.h"
#include "cli/run.h"
#include "cli/strength_text.h"

namespace norvane::cli {

namespace {

// String literals joined at compile time, so texts can name kDefaultCipher.
template <std::size_t... N>
constexpr auto Concatenated(const char (&... parts)[N]) {
  // Each N counts its literal's terminating NUL, so those are taken off and one is added back:
  // "ab" and "cde" give 3 + 4 - 2 + 1 = 6, five characters and one NUL. The braces fill the array
  // with zeros, and the loop never reaches the last element, which stays the terminator. The parts
  // must be real arrays, not pointers, or N could not be deduced.
  std::array<char, (N + ...) - sizeof...(N) + 1> text{};
  std::size_t at = 0;
  // N - 1 leaves out each part's NUL; with it kept, anyone reading the result as a C string would
  // stop after the first part. The braced list keeps the parts in the order they were passed.
  for (const std::string_view part : {std::string_view(parts, N - 1)...}) {
    for (const char c : part) text[at++] = c;
  }
  return text;
}

// Kept as a named constant at namespace scope because the --cipher row stores its data() pointer:
// the array must have a constant address for kOptions to be constexpr, and must live as long as
// the table does.
constexpr auto kCipherDefault = Concatenated(kDefaultCipher, "; auto when reading");
// Line breaks in this text are placed by hand, and the cipher's name falls in the middle of a
// line, so a longer default name makes that line longer. Like kCipherDefault, it must outlive the
// pointer held by the --cipher row.
constexpr auto kCipherManual = Concatenated(
    "one of the names 'norvane-cli ciphers' lists, in any letter case. decrypt-file, verify\n"
    "and rekey also take 'auto', their default: the check block of every cipher is made once\n"
    "for the passphrase, and each container is opened with the cipher whose check block it\n"
    "begins with. encrypt-file and the text commands use ",
    kDefaultCipher,
    " without -c, the strongest of the six\nand the fastest where the processor has AES "
    "instructions; the window's list starts with\nBlowfish");

// The status rows have names so that several commands can share one wording. This one opens every
// list below, including those written out inside the rows of ciphers and generate-passphrase.
constexpr ExitStatusRow kSuccess = {0, "success"};
// The '\n's are part of the text and set by hand, so a reworded line has to be broken again.
// generate-passphrase writes its own row for status 1, since only the random source is named as
// its cause.
constexpr ExitStatusRow kFailure = {1,
                                    "any other failure: a file that cannot be read or\n"
                                    "written, a full disk, a malformed line or container,\n"
                                    "a refused character"};
// Status 2 has several wordings, one for each way a command can meet it. This plain one is for
// commands that name no existing OUT as a cause: verify, the text commands, ciphers and
// generate-passphrase. A change to the number has to be made in each wording, and in
// kToolStatuses, which spells out its own.
constexpr ExitStatusRow kUsage = {2, "usage error"};
// For encrypt-file, decrypt-file and migrate, which share kFileStatuses and can find their OUT
// already there.
constexpr ExitStatusRow kUsageOrExisting = {2, "usage error, or an existing OUT without --force"};
// The wording for commands that need the passphrase to do their work. verify uses kDoesNotOpen for
// the same number, because there a file that does not open is an answer about that file.
constexpr ExitStatusRow kPassphrase = {
    3, "incorrect passphrase (or another cipher than the one\nthat encrypted)"};
// 130 is 128 + 2, the shell's convention for a program ended by signal 2, SIGINT.
constexpr ExitStatusRow kInterrupt = {130,
                                      "interrupted by Ctrl-C (SIGINT); nothing is left behind"};
// 143 is 128 + 15, the same convention for SIGTERM.
constexpr ExitStatusRow kTerminate = {143, "stopped by SIGTERM; nothing is left behind"};

// This list and the ones after it are built at start-up, not at compile time. Objects at namespace
// scope in one source file are initialised in the order they are defined, so the lists must stay
// above kCommands, whose rows are made from them.
const std::vector<ExitStatusRow> kFileStatuses = {kSuccess,    kFailure,   kUsageOrExisting,
                                                  kPassphrase, kInterrupt, kTerminate};
// rekey replaces its files in place and has no --out, so its status 2 speaks of a change that
// changes nothing, not of an existing OUT.
constexpr ExitStatusRow kUsageOrNothingToChange = {
    2, "usage error, or a new passphrase and cipher that are\nthe old ones"};
constexpr ExitStatusRow kDoesNotOpen = {
    3, "a file that the passphrase (or the cipher given with\n-c) does not open"};
// The tool's statuses, for its help and the manual page: every command's meaning of each.
const std::vector<ExitStatusRow> kToolStatuses = {
    kSuccess,
    kFailure,
    {2,
     "usage error, an existing OUT without --force, or\n(rekey) a new passphrase and cipher that "
     "are\nthe old ones"},
    {3,
     "incorrect passphrase (or another cipher than the one\nthat encrypted); for verify, a file "
     "that the\npassphrase does not open"},
    kInterrupt,
    kTerminate};
// Differs from kFileStatuses in two rows: verify writes nothing, so status 2 is a plain usage
// error, and status 3 says that a file does not open.
const std::vector<ExitStatusRow> kVerifyStatuses = {kSuccess,     kFailure,   kUsage,
                                                    kDoesNotOpen, kInterrupt, kTerminate};
const std::vector<ExitStatusRow> kRekeyStatuses = {kSuccess,    kFailure,   kUsageOrNothingToChange,
                                                   kPassphrase, kInterrupt, kTerminate};
// Has no row for status 3: as the text of decrypt-text says, a wrong passphrase gives unreadable
// lines there, not an error. estimate uses this list too.
const std::vector<ExitStatusRow> kTextStatuses = {kSuccess, kFailure, kUsage, kInterrupt,
                                                  kTerminate};

// Help shows defaults as text; this one must be age's own.
constexpr const char* kDefaultWorkFactorText = "18";
// The help needs the number as text, so it is typed twice and the compiler compares the two. If
// age's default changes, the build stops here until kDefaultWorkFactorText follows; the manual
// text of --work-factor also names 18, with its time and memory, and needs the same look.
static_assert(age::kDefaultWorkFactor == 18, "kDefaultWorkFactorText must follow it");
// Guards the "20" typed in the --length row. The limits in that row, 8 to 32, are plain text as
// well, while the parser takes its own from kGeneratedPassphraseMinLength and
// kGeneratedPassphraseMaxLength, so text and constants are to be changed together.
static_assert(kGeneratedPassphraseDefaultLength == 20, "--length's default must follow it");

// Every command takes these two, so no command's own list names them; Accepts looks here after the
// command's list.
const std::array<Option, 2> kGlobalOptions = {Option::Help, Option::Version};

// Help texts are at most 50 characters a line, to fit 80 columns beside the option names.
constexpr std::array<OptionRow, kOptionCount> kOptions = {{
    {Option::Cipher, 'c', "cipher", "CIPHER", Completion::Cipher,
     "one of the names 'norvane-cli ciphers' lists, in\n"
     "any letter case, or 'auto': the cipher whose\n"
     "check block the container has",
     kCipherDefault.data(), kCipherManual.data()},
    {Option::PassphraseFile, '\0', "passphrase-file", "FILE", Completion::File,
     "the passphrase is the first line of FILE", nullptr, nullptr},
    {Option::PassphraseFd, '\0', "passphrase-fd", "N", Completion::Number,
     "the passphrase is the first line read from\n"
     "descriptor N",
     nullptr,
     "the passphrase is the first line read from descriptor N. Nothing after that line is\n"
     "read, so --passphrase-fd 0 can precede the text on standard input."},
    {Option::Out, 'o', "out", "OUT", Completion::File,
     "the file to write (a single IN only); '-' is\n"
     "standard output, except for migrate",
     nullptr,
     "the file to write, with a single IN only. '-' is standard output (not for migrate,\n"
     "which reads its result back before naming it); a file named '-' is written as ./-. A\n"
     "FIFO, a character device (/dev/null) or standard output is written in place, without\n"
     "--force."},
    {Option::Force, 'f', "force", nullptr, Completion::Nothing, "replace an existing OUT", nullptr,
     nullptr},
    {Option::Recursive, 'r', "recursive", nullptr, Completion::Nothing,
     "INs may be folders: every file below them that\n"
     "the command takes; links are not followed",
     nullptr,
     "an IN that is a folder stands for every file below it, hidden ones included:\n"
     "encrypt-file takes those that do not end in ~nrv, decrypt-file, verify and rekey those\n"
     "that end in ~nrv or .age; which of the two a file is, its bytes tell, and a NAME.age\n"
     "that is not an age file fails as such. Each goes to its default OUT, as with several\n"
     "INs. Symbolic links are not followed, and a file that is no longer the one found in its\n"
     "folder when its turn comes is skipped. A summary line ends the run (\"12 files\n"
     "encrypted, 1 failed\")."},
    {Option::Raw, '\0', "raw", nullptr, Completion::Nothing,
     "take and give the bytes of each line as they are", nullptr, nullptr},
    {Option::Verbose, '\0', "verbose", nullptr, Completion::Nothing,
     "report each success too, and the cipher found", nullptr,
     "report each file that succeeds on standard error too (\"File decrypted (IDEA)\"), with\n"
     "the cipher that was found for it."},
    {Option::Quiet, 'q', "quiet", nullptr, Completion::Nothing,
     "no progress bar, and no warning for a weak\n"
     "passphrase",
     nullptr, nullptr},
    {Option::Threads, '\0', "threads", "N", Completion::Number, "threads at work, 1 to 32",
     "one per core, at most 16",
     "threads at work, from 1 to 32. Without it decryption takes only as many threads, of one\n"
     "per core and at most 16, as the cipher needs to keep up with writing the result (its\n"
     "speed is measured as it starts). With several files, up to N files are handled at once\n"
     "and the threads left over share in decrypting them; with one, all N decrypt it.\n"
     "decrypt-text uses them for long input."},
    {Option::Format, '\0', "format", "FORMAT", Completion::FormatName,
     "'container' or 'age': the format written, or\n"
     "whose cost of a guess counts",
     "container",
     "'container', the legacy format of the window, or 'age', the published\n"
     "age-encryption.org/v1 format with a passphrase (scrypt), which any age client opens.\n"
     "encrypt-file writes it (the default OUT of an age file is IN.age); estimate counts the\n"
     "cost of a guess against it."},
    {Option::WorkFactor, '\0', "work-factor", "N", Completion::Number,
     "scrypt's work factor for age, 1 to 40; each\n"
     "step doubles the cost of a guess",
     kDefaultWorkFactorText,
     "scrypt's work factor for age files, from 1 to 40: log2 of the work that turns the\n"
     "passphrase into a key. Each step doubles the time and memory of every guess, and of\n"
     "opening the file (18: about 0.7 s and 256 MiB); readers refuse more than 22 unless told\n"
     "otherwise."},
    {Option::Length, '\0', "length", "N", Completion::Number, "characters, 8 to 32", "20", nullptr},
    {Option::NewCipher, '\0', "new-cipher", "CIPHER", Completion::Cipher,
     "the cipher of the new container, named as for -c", "the old container's", nullptr},
    {Option::Armor, '\0', "armor", nullptr, Completion::Nothing,
     "age files in ASCII armor (PEM) instead of binary", nullptr, nullptr},
    {Option::MaxWorkFactor, '\0', "max-work-factor", "N", Completion::Number,
     "open age files of at most this scrypt work factor,\n"
     "1 to 40; scrypt runs only as many at once as the\n"
     "free memory allows, the others wait",
     "22",
     "the highest scrypt work factor an age file may ask for, from 1 to 40. A file asking for\n"
     "more is refused before any work, so a hostile file cannot take minutes and gigabytes.\n"
     "Several files open at once, but their scrypt runs go only as many at once as the\n"
     "available memory allows with a quarter kept back (MemAvailable, or the cgroup's limit);\n"
     "the others wait for memory, and Ctrl-C or SIGTERM ends the wait like any other."},
    {Option::NewPassphrase, '\0', "new-passphrase", nullptr, Completion::Nothing,
     "ask for the new passphrase on the terminal, twice", nullptr, nullptr},
    {Option::NewPassphraseFile, '\0', "new-passphrase-file", "FILE", Completion::File,
     "the new passphrase is the first line of FILE", nullptr, nullptr},
    {Option::NewPassphraseFd, '\0', "new-passphrase-fd", "N", Completion::Number,
     "the new passphrase is the first line read from\n"
     "descriptor N",
     nullptr,
     "the new passphrase is the first line read from descriptor N. The passphrase is read\n"
     "first, so with --passphrase-fd on the same descriptor the new one is its second line."},
    {Option::Help, 'h', "help", nullptr, Completion::Nothing,
     "this help, or a command's with COMMAND --help", nullptr, nullptr},
    {Option::Version, '\0', "version", nullptr, Completion::Nothing, "the version", nullptr,
     nullptr},
}};

// RowOf(Option) indexes the table by the enumeration.
constexpr bool InEnumerationOrder() {
  // Compares each row's option with its position. If the Raw row were dropped, Verbose, whose
  // value is 7, would move up to position 6 and the function would return false. Swapped rows are
  // caught in the same way.
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (static_cast<std::size_t>(kOptions[i].option) != i) return false;
  }
  return true;
}
// Evaluated by the compiler, so a misplaced row cannot reach a running program, where
// RowOf(Option) would quietly return another option's row. The parser's seen_ array is indexed by
// the same enumeration and has the same length, kOptionCount. A new option therefore needs its
// enumerator and its row at the same position.
static_assert(InEnumerationOrder(), "kOptions must follow the order of Option");

// --armor and --work-factor are listed, but the parser takes them only together with --format age,
// because this command's handling is WithFormatAge. --max-work-factor is absent because it limits
// files that are opened, and encryption opens none.
const std::vector<Option> kEncryptFileOptions = {
    Option::Cipher,  Option::PassphraseFile, Option::PassphraseFd, Option::Out,
    Option::Force,   Option::Recursive,      Option::Verbose,      Option::Quiet,
    Option::Threads, Option::Format,         Option::Armor,        Option::WorkFactor};
// Nothing here chooses a format: an age file is recognised by its header. --max-work-factor is the
// one age option, as it limits what a file being opened may ask for. "decrypt-file --work-factor
// 18" is thus refused as an option that does not apply, before the parser's check of age options
// is reached.
const std::vector<Option> kDecryptFileOptions = {
    Option::Cipher,  Option::PassphraseFile, Option::PassphraseFd, Option::Out,
    Option::Force,   Option::Recursive,      Option::Verbose,      Option::Quiet,
    Option::Threads, Option::MaxWorkFactor};
// --format is missing because the result is an age file in any case. --armor and --work-factor
// still work without it, since the row's handling is AgeOptions::Always and the parser then skips
// its test for --format age. --new-cipher is missing for the same reason: no container is written.
const std::vector<Option> kMigrateOptions = {Option::Cipher,
                                             Option::PassphraseFile,
                                             Option::PassphraseFd,
                                             Option::NewPassphrase,
                                             Option::NewPassphraseFile,
                                             Option::NewPassphraseFd,
                                             Option::Out,
                                             Option::Force,
                                             Option::Verbose,
                                             Option::Quiet,
                                             Option::Threads,
                                             Option::Armor,
                                             Option::WorkFactor};
// Of three files, two that open and one that does not give 3; if one of them cannot be read at
// all, the status is 1. This text only states the rule, so it has to follow any change in how the
// run forms its status.
const char* const kVerifyNote =
    "With several files: 0 when all open, 3 when some do not and the rest open,\n"
    "otherwise 1.";
// Here 3 needs every failure to be a wrong passphrase: one wrong passphrase beside one full disk
// gives 1, while one wrong passphrase beside files that succeed gives 3. Commands that take no
// list of files have a null note instead.
const char* const kSeveralFilesNote =
    "With several files: 0 when all succeed, 3 when every failure is an incorrect\n"
    "passphrase, otherwise 1.";

// The text is computed, so a string has to own it: the estimate row keeps only the c_str()
// pointer. It must be defined above kCommands, or that pointer would be taken from a string not
// yet built, and it must stay const, since a change could move its buffer.
const std::string kEstimateDescription = EstimateDescription();

// encrypt-text and decrypt-text: lines from one FILE or standard input.
constexpr CommandHandling kTextCommand = {Operands::OptionalFile,      CipherDefault::Named,
                                          AgeOptions::WithFormatAge,   nullptr,
                                          WithCiphers<RunTextCommand>, std::nullopt};

// One row per command; the fields go by position, so a value in the wrong place may still compile.
// The last field drives the parser. A row with Operands::Files must have a checkOperands function,
// because the parser calls it without testing for null; the other rows pass nullptr. Command::None
// has no row on purpose, and lookups rely on that. Row order is free, as rows are found by search.
// The table is filled at start-up, so code in other source files must not count on it before main
// begins.
const std::vector<CommandRow> kCommands = {
    {Command::EncryptFile,
     "encrypt-file",
     "IN...",
     Completion::File,
     "encrypt IN into OUT (default IN~nrv)",
     "Encrypts the file IN into the container OUT (default IN~nrv): a 32-byte check block\n"
     "made from the passphrase and the cipher, then the encrypted bytes, exactly as many as IN\n"
     "has. Nothing appears under OUT unless the command succeeds.\n"
     "\n"
     "IN '-' is standard input, and its OUT standard output unless -o says otherwise; the\n"
     "container is never written to a terminal. Several INs are encrypted at once, each into\n"
     "its default OUT; each file succeeds or fails on its own.\n"
     "\n"
     "With --format age the result is an age file (OUT default IN.age) that any age client\n"
     "opens with the same passphrase: UTF-8 of any length, salted and keyed by scrypt, its\n"
     "chunks authenticated and encrypted on all threads.",
     kEncryptFileOptions,
     kFileStatuses,
     kSeveralFilesNote,
     {Operands::Files, CipherDefault::Named, AgeOptions::WithFormatAge, CheckFileOperands,
      WithCiphers<RunFileCommand>, jobs::Action::Encrypt}},
    {Command::DecryptFile,
     "decrypt-file",
     "IN...",
     Completion::File,
     "decrypt IN into OUT (default IN without ~nrv or .age)",
     "Decrypts the container IN into OUT, which defaults to IN without its ~nrv ending and\n"
     "must be given with -o for other names. A wrong passphrase or cipher is refused before\n"
     "anything is written.\n"
     "\n"
     "Without -c, or with -c auto, the cipher is found from the check block: that of every\n"
     "cipher is made once for the passphrase, and the one that matches decrypts (--verbose\n"
     "names it). With -c NAME only that cipher is tried.\n"
     "\n"
     "An age file, binary or armored, is recognised by its header and opened with the\n"
     "passphrase as typed (-c does not apply); OUT defaults to IN without .age. A wrong\n"
     "passphrase gives status 3 with nothing written. A damaged or altered age file fails with\n"
     "status 1 and nothing under OUT, not even the chunks before the damage. On standard\n"
     "output, as with any age client, each stretch of chunks is written once it has been\n"
     "authenticated, so damage further on ends the output early with status 1: check the\n"
     "status before using what came out.\n"
     "\n"
     "IN '-' is standard input, and its OUT standard output unless -o says otherwise;\n"
     "decrypted bytes go to a terminal only with an explicit -o -. Several INs are decrypted\n"
     "at once, each into its default OUT; each file succeeds or fails on its own.",
     kDecryptFileOptions,
     kFileStatuses,
     kSeveralFilesNote,
     {Operands::Files, CipherDefault::Auto, AgeOptions::WithFormatAge, CheckFileOperands,
      WithCiphers<RunFileCommand>, jobs::Action::Decrypt}},
    {Command::Migrate,
     "migrate",
     "FILE...",
     Completion::File,
     "turn containers into age files (FILE~nrv gives FILE.age)",
     "Turns each container FILE into an age file OUT, which defaults to FILE without its ~nrv\n"
     "ending plus .age (report.pdf~nrv gives report.pdf.age). Without -c, or with -c auto,\n"
     "each container's cipher is found from its check block.\n"
     "\n"
     "The age file takes the new passphrase (--new-passphrase asks for it on the terminal,\n"
     "twice), or the old one when none is given: UTF-8 of any length, since the 32-character\n"
     "and Windows-1252 limits hold only for containers. Before the new file gets its name it\n"
     "is read back and its plaintext compared with the container's; only then does it appear\n"
     "under OUT. The container is never changed or removed. Several FILEs are migrated at once;\n"
     "each succeeds or fails on its own.",
     kMigrateOptions,
     kFileStatuses,
     kSeveralFilesNote,
     {Operands::Files, CipherDefault::Auto, AgeOptions::Always, CheckMigrateOperands,
      WithCiphers<RunFileCommand>, jobs::Action::Migrate}},
    {Command::EncryptText,
     "encrypt-text",
     "[FILE]",
     Completion::File,
     "encrypt lines from FILE or standard input to Base64 lines",
     "Encrypts every line of FILE (or standard input, also for FILE '-') into one Base64\n"
     "line on standard output, all lines in one cipher stream. Lines are UTF-8 text in the\n"
     "Windows-1252 set; CR LF, CR and LF all end a line. Text of any length takes the same\n"
     "memory: it is read in batches of 1 MiB, and lines go out as each batch is done, so a\n"
     "character outside the set stops the command with nothing of its batch written (nothing\n"
     "at all for less than 1 MiB of input).",
     {Option::Cipher, Option::PassphraseFile, Option::PassphraseFd, Option::Raw, Option::Quiet},
     kTextStatuses,
     nullptr,
     kTextCommand},
    {Command::DecryptText,
     "decrypt-text",
     "[FILE]",
     Completion::File,
     "decrypt Base64 lines from FILE or standard input",
     "Decrypts the Base64 lines of FILE (or standard input, also for FILE '-'), which must\n"
     "be the lines of one encryption, whole and in order, and writes the plaintext lines as\n"
     "UTF-8; control bytes show as the symbols U+2400 to U+241F, as in the window. A wrong\n"
     "passphrase gives unreadable lines, not an error. A malformed line stops the command\n"
     "after every line before it.",
     {Option::Cipher, Option::PassphraseFile, Option::PassphraseFd, Option::Raw, Option::Threads},
     kTextStatuses,
     nullptr,
     kTextCommand},
    {Command::Verify,
     "verify",
     "FILE...",
     Completion::File,
     "name the cipher that opens each container, if any",
     "Checks that the passphrase opens each container FILE and names the cipher that does,\n"
     "one line per file on standard output, in the order of the FILEs: 'FILE: Rijndael',\n"
     "or 'FILE: Incorrect passphrase'. Nothing is written. Without -c, or with -c auto,\n"
     "every cipher is tried; with -c NAME only that one.\n"
     "\n"
     "This proves the passphrase and the cipher, and nothing else: only the 32-byte check\n"
     "block is read, and the container has no integrity check, so a damaged or changed\n"
     "body goes unnoticed (it decrypts to changed bytes without a warning).\n"
     "\n"
     "An age file gets 'FILE: age (work factor N)' when the passphrase opens its header\n"
     "and the header matches its MAC; its payload is not read.\n"
     "\n"
     "FILE '-' is standard input, a container or an age file as its first bytes tell, and\n"
     "its line starts 'standard input: '. Several FILEs are checked at once.",
     {Option::Cipher, Option::PassphraseFile, Option::PassphraseFd, Option::Recursive,
      Option::Threads, Option::MaxWorkFactor},
     kVerifyStatuses,
     kVerifyNote,
     {Operands::Files, CipherDefault::Auto, AgeOptions::WithFormatAge, CheckFileOperands,
      WithCiphers<RunVerifyCommand>, jobs::Action::Verify}},
    {Command::Rekey,
     "rekey",
     "FILE...",
     Completion::File,
     "re-encrypt containers under a new passphrase or cipher",
     "Re-encrypts each container FILE in place under a new passphrase, a new cipher\n"
     "(--new-cipher), or both, and each age FILE under a new passphrase or work factor\n"
     "(--work-factor; without it the file keeps its own, and --new-cipher is refused for\n"
     "age files). The old passphrase comes from the passphrase options and the old\n"
     "cipher is found as decrypt-file finds it;\n"
     "without --new-passphrase-file or --new-passphrase-fd the new passphrase is asked on\n"
     "the terminal, twice, and where there is no terminal (a script) it is the old one.\n"
     "A new passphrase and cipher that are the old ones are a usage error; with -c auto\n"
     "and --new-cipher, a file already in that cipher under that passphrase is left as it\n"
     "is.\n"
     "\n"
     "Each file is decrypted and encrypted again in one pass, into a temporary file beside\n"
     "it, which is then decrypted once more and compared with the original plaintext by its\n"
     "SHA-1 digests. Only then does it replace the file, in one step, keeping its owner,\n"
     "group, permission bits, ACLs and extended attributes; a file whose owner or group\n"
     "this user cannot give it (another user's, unless run as root) is left as it is. A\n"
     "failure, Ctrl-C or a crash leaves the old file whole and nothing else. A file with\n"
     "other names (hard links) is left as it is: those names would keep the old container.\n"
     "\n"
     "rekey and migrate lock each file for the run, so a second rekey or migrate of the\n"
     "same file is refused while the first runs, and the file is checked to be unchanged\n"
     "once the new one is on disk, just before it takes the name. What remains is a\n"
     "program that keeps the old file open and writes into it after that check: its\n"
     "writes go to the old file, which is no longer under the name.\n"
     "\n"
     "The whole file is encrypted anew: the old passphrase no longer opens it, unlike tools\n"
     "that only re-wrap a master key. Copies made before (backups, snapshots) still open\n"
     "with the old passphrase, and the old bytes may stay on the disk until they are\n"
     "overwritten.",
     {Option::Cipher, Option::PassphraseFile, Option::PassphraseFd, Option::NewCipher,
      Option::NewPassphrase, Option::NewPassphraseFile, Option::NewPassphraseFd, Option::Recursive,
      Option::Verbose, Option::Quiet, Option::Threads, Option::WorkFactor, Option::MaxWorkFactor},
     kRekeyStatuses,
     kSeveralFilesNote,
     {Operands::Files, CipherDefault::Auto, AgeOptions::WorkFactorAlone, CheckRekeyOperands,
      WithCiphers<RunRekeyCommand>, jobs::Action::Rekey}},
    {Command::Ciphers,
     "ciphers",
     "",
     Completion::Nothing,
     "list the ciphers, in order",
     "Lists the ciphers' names, one a line, in the order of the window's list.",
     {},
     {kSuccess, kUsage},
     nullptr,
     {Operands::None, CipherDefault::Named, AgeOptions::WithFormatAge, nullptr,
      WithCiphers<RunCiphersCommand>, std::nullopt}},
    {Command::Estimate,
     "estimate",
     "",
     Completion::Nothing,
     "how long one GPU takes to find the passphrase",
     kEstimateDescription.c_str(),
     {Option::PassphraseFile, Option::PassphraseFd, Option::Format, Option::WorkFactor},
     kTextStatuses,
     nullptr,
     {Operands::None, CipherDefault::Named, AgeOptions::WithFormatAge, nullptr, RunEstimateCommand,
      std::nullopt}},
    {Command::GeneratePassphrase,
     "generate-passphrase",
     "",
     Completion::Nothing,
     "print a random passphrase",
     "Prints a passphrase of N random characters on standard output, as one line: printable\n"
     "ASCII without the space, each drawn uniformly from the system's random source\n"
     "(getrandom). Its entropy in bits goes to standard error.",
     {Option::Length},
     {kSuccess, {1, "the system's random source failed"}, kUsage},
     nullptr,
     {Operands::None, CipherDefault::Named, AgeOptions::WithFormatAge, nullptr,
      RunGeneratePassphraseCommand, std::nullopt}},
};

// The array's length is written out: a fifth section needs the 4 changed, and removing one without
// changing it would leave an empty section at the end. The texts describe behaviour implemented
// elsewhere, such as the 32-character limit, the temporary file's name and the 4 MiB threshold, so
// a change there has to be carried over by hand. Line breaks are part of the text, and an empty
// line separates paragraphs.
const std::array<ManualSection, 4> kManualSections = {{
    {"PASSPHRASE",
     "The passphrase is never an argument. Without --passphrase-file or --passphrase-fd it is\n"
     "asked on the terminal without echo, twice for encryption. It is UTF-8 text of at most 32\n"
     "characters in the Windows-1252 set; an empty passphrase is allowed. For age files it is\n"
     "the UTF-8 text as typed, of any length (up to 64 KiB). rekey and migrate ask for the\n"
     "new passphrase twice, after the old one, unless --new-passphrase-file or\n"
     "--new-passphrase-fd gives it."},
    {"FILES AND STREAMS",
     "Both file commands write to a temporary file beside OUT and rename it over OUT only\n"
     "once the result is complete and flushed to disk, so a failure, a full disk or Ctrl-C\n"
     "leaves an existing OUT untouched and no partial file. An existing OUT is replaced only\n"
     "with --force; without it the command stops before it reads anything. IN and OUT must be\n"
     "different files, also under different names.\n"
     "\n"
     "A crash (or SIGKILL) can leave one file behind, never under OUT: a hidden\n"
     ".OUT.norvane-XXXXXXXXXXXX.tmp beside OUT, where the file system has no unnamed files or\n"
     "in the moment a complete result is renamed over an existing OUT. It holds the result\n"
     "(for decryption, plaintext), belongs to the user who ran the command and only that user\n"
     "can read it; it is never removed automatically. A crash may also leave a result with\n"
     "mode 0600 rather than its own.\n"
     "\n"
     "'-' as IN is standard input and as OUT standard output; a file named '-' is reached as\n"
     "./-. A stream is handled in constant memory, whatever its length, and gives the same\n"
     "bytes as a file. Decryption reads and checks the 32-byte check block before a single byte\n"
     "goes out, so a wrong passphrase leaves standard output empty.\n"
     "\n"
     "With several INs, or with --recursive, every check that refuses the command line (a\n"
     "missing default OUT, an existing one without --force, a file named twice, an OUT that is\n"
     "also an IN) is made for all files before any is read. After that the files are worked on\n"
     "in parallel and each succeeds or fails on its own; messages name the file they concern.\n"
     "Large files (from 4 MiB) are decrypted on several threads; the result is byte for byte\n"
     "that of a single thread."},
    {"MESSAGES",
     "Messages go to standard error as 'norvane-cli: FILE: REASON', with the system's reason\n"
     "(\"No such file or directory\", \"Is a directory\", \"Permission denied\"); standard output\n"
     "carries data only. A progress bar appears on standard error for files that take longer\n"
     "than a moment, when standard error is a terminal."},
    {"SECURITY",
     "The check block only tells a wrong passphrase from the right one: a changed or damaged\n"
     "body decrypts to changed bytes without a warning. The key is an unsalted SHA-1 of the\n"
     "passphrase, so use a long one. age files have neither weakness: their key is salted and\n"
     "made by scrypt, and every chunk is authenticated; 'norvane-cli migrate' turns containers\n"
     "into them."},
}};

// A command text may hold several shell lines separated by '\n', as the tar pair does. In the last
// example "\\n" puts a backslash and an n into the text, which printf itself turns into line ends.
// That example works because --passphrase-fd 0 reads only the first line, "$PW", and leaves the
// two others on standard input to be encrypted. As with the sections, the count in the type must
// match the list.
const std::array<Example, 10> kExamples = {{
    {"Encrypt a file with Blowfish into report.pdf~nrv, asking for the passphrase twice:",
     "norvane-cli encrypt-file -c blowfish report.pdf"},
    {"Decrypt it back into report.pdf, the passphrase in a file, the cipher found by itself:",
     "norvane-cli decrypt-file --passphrase-file ~/.pw report.pdf~nrv"},
    {"Tell which containers of a folder the passphrase opens, and with which cipher:",
     "norvane-cli verify -r --passphrase-file ~/.pw documents"},
    {"Move every container of a folder to Rijndael under a new passphrase, asked twice:",
     "norvane-cli rekey -r --passphrase-file ~/.pw --new-cipher rijndael documents"},
    {"Encrypt a folder as a tar stream, and unpack it again:",
     "tar c photos | norvane-cli encrypt-file --passphrase-file ~/.pw - > photos.tar~nrv\n"
     "norvane-cli decrypt-file --passphrase-file ~/.pw - < photos.tar~nrv | tar x"},
    {"Encrypt every file below a folder, each beside itself:",
     "norvane-cli encrypt-file -r --passphrase-file ~/.pw documents"},
    {"Decrypt every container of a folder, each into its name without ~nrv:",
     "norvane-cli decrypt-file --passphrase-file ~/.pw *~nrv"},
    {"Turn every container of a folder into an age file, under a new passphrase:",
     "norvane-cli migrate --passphrase-file ~/.pw --new-passphrase *~nrv"},
    {"Write an armored age file, and open it with the age client:",
     "norvane-cli encrypt-file --format age --armor notes.txt && age -d notes.txt.age"},
    {"Encrypt lines, the passphrase on the first line of standard input:",
     "printf '%s\\n' \"$PW\" \"first line\" \"second line\" | norvane-cli encrypt-text "
     "--passphrase-fd 0"},
}};

}  // namespace

// A view of the table, not a copy. The vector is const and lives until the program ends, so the
// span, and pointers to its rows, stay valid once main has begun.
std::span<const CommandRow> Commands() {
  return kCommands;
}
// The rows come in the order of the enumeration, which is also the order in which the parser looks
// for an option that does not apply.
std::span<const OptionRow> Options() {
  return kOptions;
}
std::span<const Option> GlobalOptions() {
  return kGlobalOptions;
}
// Gives the list for the whole tool, whose rows for 2 and 3 join the meanings those numbers have
// in different commands. What a single command returns is in its own row.
std::span<const ExitStatusRow> ExitStatuses() {
  return kToolStatuses;
}
std::span<const ManualSection> ManualSections() {
  return kManualSections;
}
std::span<const Example> Examples() {
  return kExamples;
}

// Matches the whole name in its exact letter case, so neither "Encrypt-File" nor "encrypt" is
// found. The null result is an ordinary answer: the parser turns it into "unknown command".
const CommandRow* FindCommand(std::string_view name) noexcept {
  for (const auto& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

namespace {

// The lookup behind both RowOf, which throws when there is no row, and the noexcept functions
// below, which must not. It searches instead of indexing because, unlike kOptions, no assertion
// ties the order of kCommands to its enumeration. Command::None ends in nullptr.
const CommandRow* RowOrNull(Command command) noexcept {
  for (const auto& row : kCommands) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

}  // namespace

// For callers that already hold a real command; a missing row is a programming error, not a user's
// mistake, hence logic_error. The parser refuses Command::None before it gets here, and that is
// what lets ParseArguments promise not to throw for bad input. A new enumerator without a row
// would throw here at run time, as nothing checks it at compile time.
const CommandRow& RowOf(Command command) {
  if (const CommandRow* row = RowOrNull(command)) return *row;
  throw std::logic_error("a command without a row in the command table");
}

// Indexes directly, without a bounds check. This is right only because InEnumerationOrder has
// proved that row i describes option i, so the argument must be a real enumerator.
const OptionRow& RowOf(Option option) {
  return kOptions[static_cast<std::size_t>(option)];
}

// Expects the name without its dashes and without "=value", both of which the parser cuts off
// first. There are no abbreviations: "new-pass", the start of three names, finds nothing, and
// neither does "verb". An empty name, as in "--=x", matches no row.
const OptionRow* FindLongOption(std::string_view name) noexcept {
  for (const auto& option : kOptions) {
    if (name == option.longName) return &option;
  }
  return nullptr;
}

const OptionRow* FindShortOption(char name) noexcept {
  for (const auto& option : kOptions) {
    // '\0' in the table means that the option has no letter. Without the first test, a NUL
    // character inside an argument would match passphrase-file, the first row without one. Letters
    // must be unique, since the first match wins and a second row with the same letter could not
    // be reached.
    if (option.shortName != '\0' && option.shortName == name) return &option;
  }
  return nullptr;
}

// Gives nothing in two cases: the command has no row (Command::None), or its row holds no action,
// as with encrypt-text or ciphers. Callers cannot tell the two apart.
std::optional<jobs::Action> ActionOf(Command command) noexcept {
  const CommandRow* row = RowOrNull(command);
  return row != nullptr ? row->handling.action : std::nullopt;
}

// Draws its answer from the default cipher: a command that starts from Auto finds the cipher in a
// container's check block. True for decrypt-file, migrate, verify and rekey; false for
// decrypt-text, whose row says Named, and for Command::None. The parser makes the same test on a
// row it already holds, so a new meaning for CipherDefault::Auto affects both.
bool ReadsContainers(Command command) noexcept {
  const CommandRow* row = RowOrNull(command);
  return row != nullptr && row->handling.cipherDefault == CipherDefault::Auto;
}

// Searches the command's own list first, then the options common to all. For encrypt-text, --raw
// is found in the first, --help in the second and --force in neither, and the parser then reports
// that --force does not apply. Only the option as such is judged; whether it fits the others
// given, such as --armor without --format age, is left to the parser.
bool Accepts(const CommandRow& command, Option option) noexcept {
  return std::ranges::find(command.options, option) != command.options.end() ||
         std::ranges::find(kGlobalOptions, option) != kGlobalOptions.end();
}

}  // namespace norvane::cli
