#pragma once

namespace norvane {

// One value for every distinct failure Norvane reports. A program decides by the code and
// shows the text that ErrorText makes of it; no caller compares message texts. A new entry
// needs its text in error_texts.cpp and its translation in the window.
enum class ErrorCode {
  // Reading and writing files; the system's numbers map onto these.
  FileNotFound,
  InvalidFilename,
  TooManyOpenFiles,
  FileAccessDenied,
  DiskFull,
  IoError,  // the system's number
  ReadBeyondEndOfFile,
  OutputExists,
  OperationCancelled,
  ListIndexOutOfBounds,  // the index
  // Rewriting a file in place.
  FileInUse,
  FileChangedMeanwhile,
  RekeyVerificationFailed,
  // Text files, text commands and the ciphers.
  CannotOpenFile,    // the file's name
  CannotCreateFile,  // the file's name
  TextExceedsMemoCapacity,
  Base64IncorrectFormat,
  NotInitialized,  // the algorithm
  InvalidKeySize,  // the algorithm, the size
  // The character set of lines and passphrases.
  LineCharacterOutsideCharacterSet,                  // the line, the character, its code point
  LineNotUtf8,                                       // the line
  PassphraseTooLong,                                 // the most characters
  PassphraseTooLongBytes,                            // the most bytes
  PassphraseCharacterOutsideCharacterSet,            // the position
  PassphraseCharacterOutsideCharacterSetAgeTakesIt,  // the position
  PassphraseNotUtf8,
  // Asking for a passphrase.
  NoTerminalForPassphrase,  // the option's prefix
  CannotReadPassphraseFromTerminal,
  PassphrasesDoNotMatch,
  PassphraseSourceFailed,  // where it was to come from, the system's reason
  // Opening and writing an age file.
  NotAnAgeFile,
  UnsupportedAgeFileVersion,
  AgeFileNotPassphraseProtected,
  WorkFactorTooHigh,         // the factor asked for, the allowed maximum
  WorkFactorOutOfRange,      // the least, the most
  NotEnoughMemoryForScrypt,  // the factor
  CryptoLibraryCouldNotStart,
  AgeRekeyVerificationFailed,
  MigrateVerificationFailed,
  AgeFileCannotBeReadBack,
  // An age file's header as written.
  AgeHeaderInvalidArgument,
  AgeHeaderLineTooLong,
  AgeHeaderEndsBeforeMac,
  AgeHeaderTooLong,
  AgeHeaderBodyLineTooLong,
  AgeHeaderBodyNotCanonical,
  AgeHeaderMacLineMalformed,
  AgeHeaderUnknownLine,
  AgeHeaderNoRecipient,
  AgePassphraseRecipientNotAlone,
  AgePassphraseRecipientMalformed,
  AgePassphraseSaltMalformed,
  AgePassphraseWorkFactorMalformed,
  AgePassphraseBodyWrongLength,
  AgeHeaderMacMismatchOnVerify,  // found by verifying the header alone
  // Its MAC and its chunks.
  AgeHeaderMacMismatch,
  AgeEndsBeforePayload,
  AgeEndsBeforeFirstChunk,
  AgeLastChunkEmpty,
  AgeEndsInsideChunk,
  AgeEndsBeforeLastChunk,
  AgeDataAfterLastChunk,
  AgeChunkNotAuthentic,  // the chunk's number, from 1
  // Its ASCII armor.
  ArmorNoBeginLine,
  ArmorTextBeforeBeginLine,
  ArmorNothingAfterBeginLine,
  ArmorWrongBeginLine,  // the line as read, quoted
  ArmorTextAfterEndLine,
  ArmorNoEndLine,
  ArmorLineTooLong,
  ArmorNoData,
  ArmorShortLineBeforeEnd,
  ArmorLineWrongLength,
  ArmorBase64NotCanonical,
  // Stays the last line, naming the last code, so that the tests walk every code.
  Last = ArmorBase64NotCanonical,
};

// How many codes there are: they number from 0 up.
inline constexpr int kErrorCodeCount = static_cast<int>(ErrorCode::Last) + 1;

}  // namespace norvane
