#include "platform/error.h"

// The window's translations are made from these texts: lupdate reads them by the name Qt gives
// a text marked for translation. This layer has no Qt, so the mark is the text itself.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace norvane {

// Every text Norvane's errors show. The switch has no default, so a code without a text does
// not compile cleanly.
const char* ErrorPattern(ErrorCode code) noexcept {
  switch (code) {
    case ErrorCode::FileNotFound:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "File not found");
    case ErrorCode::InvalidFilename:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Invalid filename");
    case ErrorCode::TooManyOpenFiles:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Too many open files");
    case ErrorCode::FileAccessDenied:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "File access denied");
    case ErrorCode::DiskFull:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Disk full");
    case ErrorCode::IoError:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "I/O error %1");
    case ErrorCode::ReadBeyondEndOfFile:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Read beyond end of file");
    case ErrorCode::OutputExists:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "The out file exists");
    case ErrorCode::OperationCancelled:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Operation cancelled");
    case ErrorCode::ListIndexOutOfBounds:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "List index out of bounds (%1)");
    case ErrorCode::FileInUse:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "in use by another rekey or migrate (it holds the file's lock); "
                               "try again once that has ended");
    case ErrorCode::FileChangedMeanwhile:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "changed by another program meanwhile; the file is kept as it is "
                               "now");
    case ErrorCode::RekeyVerificationFailed:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "the new container does not decrypt to the old one's bytes; the "
                               "file is kept");
    case ErrorCode::CannotOpenFile:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Cannot open file %1");
    case ErrorCode::CannotCreateFile:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Cannot create file %1");
    case ErrorCode::TextExceedsMemoCapacity:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Text exceeds memo capacity");
    case ErrorCode::Base64IncorrectFormat:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Base64: Incorrect string format");
    case ErrorCode::NotInitialized:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "%1: Not initialized");
    case ErrorCode::InvalidKeySize:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "%1: Invalid key size - %2");
    case ErrorCode::LineCharacterOutsideCharacterSet:
      return QT_TRANSLATE_NOOP(
          "norvane::CommandTexts",
          "Line %1: the character \"%2\" (%3) is not in the Windows-1252 character set");
    case ErrorCode::LineNotUtf8:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Line %1 is not valid UTF-8 text");
    case ErrorCode::PassphraseTooLong:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The passphrase is longer than %1 characters");
    case ErrorCode::PassphraseTooLongBytes:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "The passphrase is longer than %1 bytes");
    case ErrorCode::PassphraseCharacterOutsideCharacterSet:
      return QT_TRANSLATE_NOOP(
          "norvane::CommandTexts",
          "Character %1 of the passphrase is not in the Windows-1252 character set");
    case ErrorCode::PassphraseCharacterOutsideCharacterSetAgeTakesIt:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Character %1 of the passphrase is not in the Windows-1252 "
                               "character set; --format age takes any UTF-8 text");
    case ErrorCode::PassphraseNotUtf8:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "The passphrase is not valid UTF-8 text");
    case ErrorCode::NoTerminalForPassphrase:
#ifdef _WIN32
      // Windows hands its programs handles, not numbered descriptors: %1-fd is refused there,
      // and what the passphrase is asked in is the console.
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "no console to ask for the passphrase; use %1-file");
#else
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "no terminal to ask for the passphrase; use %1-file or %1-fd");
#endif
    case ErrorCode::CannotReadPassphraseFromTerminal:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "cannot read the passphrase from the terminal");
    case ErrorCode::PassphrasesDoNotMatch:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "the passphrases do not match");
    case ErrorCode::PassphraseSourceFailed:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "%1: %2");
    case ErrorCode::NotAnAgeFile:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Not an age file");
    case ErrorCode::UnsupportedAgeFileVersion:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Unsupported age file version");
    case ErrorCode::AgeFileNotPassphraseProtected:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The age file is not encrypted with a passphrase");
    case ErrorCode::WorkFactorTooHigh:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The age file asks for scrypt work factor %1, more than the "
                               "allowed maximum of %2; a higher maximum work factor opens it");
    case ErrorCode::WorkFactorOutOfRange:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The scrypt work factor must be from %1 to %2");
    case ErrorCode::NotEnoughMemoryForScrypt:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Not enough memory for scrypt work factor %1");
    case ErrorCode::CryptoLibraryCouldNotStart:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The cryptographic library could not start");
    case ErrorCode::AgeRekeyVerificationFailed:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The new age file does not give back the old one's plaintext; the "
                               "file is kept");
    case ErrorCode::MigrateVerificationFailed:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The new age file does not give back the container's plaintext; "
                               "it was not kept");
    case ErrorCode::AgeFileCannotBeReadBack:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "The new age file cannot be read back to check it; write it to a "
                               "regular file");
    case ErrorCode::AgeHeaderInvalidArgument:
      return QT_TRANSLATE_NOOP(
          "norvane::CommandTexts",
          "Damaged age file: a recipient line has an empty or invalid argument");
    case ErrorCode::AgeHeaderLineTooLong:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: a header line is too long");
    case ErrorCode::AgeHeaderEndsBeforeMac:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: the header ends before its MAC");
    case ErrorCode::AgeHeaderTooLong:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age file: the header is too long");
    case ErrorCode::AgeHeaderBodyLineTooLong:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: a recipient body line is too long");
    case ErrorCode::AgeHeaderBodyNotCanonical:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: a recipient body is not canonical Base64");
    case ErrorCode::AgeHeaderMacLineMalformed:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: the header MAC line is malformed");
    case ErrorCode::AgeHeaderUnknownLine:
      return QT_TRANSLATE_NOOP(
          "norvane::CommandTexts",
          "Damaged age file: a header line is neither a recipient nor the MAC");
    case ErrorCode::AgeHeaderNoRecipient:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: the header has no recipient");
    case ErrorCode::AgePassphraseRecipientNotAlone:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: a passphrase recipient must be the only one");
    case ErrorCode::AgePassphraseRecipientMalformed:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: the passphrase recipient is malformed");
    case ErrorCode::AgePassphraseSaltMalformed:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: the passphrase recipient's salt is malformed");
    case ErrorCode::AgePassphraseWorkFactorMalformed:
      return QT_TRANSLATE_NOOP(
          "norvane::CommandTexts",
          "Damaged age file: the passphrase recipient's work factor is malformed");
    case ErrorCode::AgePassphraseBodyWrongLength:
      return QT_TRANSLATE_NOOP(
          "norvane::CommandTexts",
          "Damaged age file: the passphrase recipient's body has the wrong length");
    case ErrorCode::AgeHeaderMacMismatchOnVerify:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age file: the header does not match its MAC");
    case ErrorCode::AgeHeaderMacMismatch:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: the header does not match its MAC");
    case ErrorCode::AgeEndsBeforePayload:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: the file ends before its payload");
    case ErrorCode::AgeEndsBeforeFirstChunk:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: the file ends before its first chunk");
    case ErrorCode::AgeLastChunkEmpty:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: the last chunk is empty");
    case ErrorCode::AgeEndsInsideChunk:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: the file ends inside a chunk");
    case ErrorCode::AgeEndsBeforeLastChunk:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: the file ends before its last chunk");
    case ErrorCode::AgeDataAfterLastChunk:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: there is data after the last chunk");
    case ErrorCode::AgeChunkNotAuthentic:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged or altered age file: chunk %1 does not authenticate");
    case ErrorCode::ArmorNoBeginLine:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: no begin line");
    case ErrorCode::ArmorTextBeforeBeginLine:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: text before the begin line");
    case ErrorCode::ArmorNothingAfterBeginLine:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: nothing after the begin line");
    case ErrorCode::ArmorWrongBeginLine:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: the begin line reads %1, not "
                               "'-----BEGIN AGE ENCRYPTED FILE-----'");
    case ErrorCode::ArmorTextAfterEndLine:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: text after the end line");
    case ErrorCode::ArmorNoEndLine:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: no end line");
    case ErrorCode::ArmorLineTooLong:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: a line is longer than 64 columns");
    case ErrorCode::ArmorNoData:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: no data between the begin and end lines");
    case ErrorCode::ArmorShortLineBeforeEnd:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: a short line before the end");
    case ErrorCode::ArmorLineWrongLength:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: a line of the wrong length");
    case ErrorCode::ArmorBase64NotCanonical:
      return QT_TRANSLATE_NOOP("norvane::CommandTexts",
                               "Damaged age armor: the Base64 is not canonical");
  }
  return "";
}

}  // namespace norvane
