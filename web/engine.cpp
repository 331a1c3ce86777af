// The browser edition's entry points: the page's jobs as C functions over Norvane's own
// stream and format code. Inputs are paths in the engine's file system (the page mounts the
// chosen file there); results go to the page through js_bridge as they are made.

#include <emscripten.h>

#include <cerrno>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/age/age_commands.h"
#include "app/age/age_reader.h"
#include "app/age/age_writer.h"
#include "app/commands/algorithm_list.h"
#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/commands/display_text.h"
#include "app/commands/errors.h"
#include "app/commands/passphrase_generator.h"
#include "app/commands/passphrase_rules.h"
#include "app/commands/passphrase_strength.h"
#include "app/commands/text_commands.h"
#include "crypto/cipher_list.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"
#include "web/js_bridge.h"

namespace norvane::web {
namespace {

// How a job ended, as the page reads it.
enum Status : int { kDone = 0, kIncorrectPassphrase = 1, kFailed = 2, kCancelled = 3 };

// What the last job found or failed with: the message of a failure, the format of a
// decrypted file.
std::string lastMessage;
int lastFormat = 0;  // 0 container, 1 age

// Plaintext is read in pieces of this size for age encryption.
constexpr std::size_t kReadBytes = std::size_t{1} << 20;

AlgorithmList& Algorithms() {
  static const auto components = CreateCipherComponents();
  static AlgorithmList list(components);
  return list;
}

TNrv_blockcipher& CipherAt(int index) {
  return *Algorithms().Item(static_cast<std::size_t>(index)).cipher;
}

platform::InputFile OpenInput(const char* path) {
  platform::InputFile input;
  if (!input.Open(path)) throw InOutError::FromSystemError(ENOENT);
  return input;
}

// Runs a job and turns its outcome into a status, keeping the message of a failure.
template <typename Job>
int Run(Job&& job) {
  lastMessage.clear();
  try {
    return job();
  } catch (const OperationCancelled& cancelled) {
    lastMessage = cancelled.Message();
    return kCancelled;
  } catch (const Exception& error) {
    lastMessage = error.Message();
  } catch (const std::bad_alloc&) {
    lastMessage = "Out of memory";
  } catch (const std::exception& error) {
    lastMessage = error.what();
  }
  return kFailed;
}

// Every byte of fd through write, in pieces of kReadBytes, with progress.
void ReadAll(platform::FileView fd,
             const std::function<void(const std::uint8_t*, std::size_t)>& write) {
  const ProgressCallback callback = PageProgress();
  ProgressReport progress(callback, 0);
  SecretBytes buffer(kReadBytes);
  for (;;) {
    const std::size_t got = ReadChunk(fd, buffer.Data(), kReadBytes, progress);
    write(buffer.Data(), got);
    progress.Advance(got);
    if (got < kReadBytes) break;
  }
}

int DecryptAgeFile(PeekingReader& input, std::string_view passphrase) {
  age::ReadSettings settings;
  settings.afterBatch = [] {
    if (!ReportProgress()) throw OperationCancelled();
  };
  PageSink sink;
  const age::ReadResult result = age::DecryptAge(input, passphrase, sink, settings);
  return result == age::ReadResult::Opened ? kDone : kIncorrectPassphrase;
}

int DecryptContainerFile(const char* path, std::string_view passphraseUtf8) {
  const SecretBytes passphrase = PassphraseUtf8ToBytes(passphraseUtf8);
  platform::InputFile input = OpenInput(path);
  const ContainerCheckBlocks candidates(passphrase.View(), Algorithms());
  const ByteSink sink = [](const std::uint8_t* data, std::size_t size) { EmitOutput(data, size); };
  const auto found = DecryptStreamOfAnyCipher(input.Handle(), sink, passphrase.View(), candidates,
                                              Algorithms(), PageProgress());
  return found ? kDone : kIncorrectPassphrase;
}

// The page's text box: lines split at LF, a break after the last line ending no further line.
TextLines SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines of a text command, shown as the window shows them, also those made before a
// failure stopped the command.
using LinesCommand = void (*)(const TextLines&, std::string_view, TNrv_blockcipher&, TextLines&);
int RunLines(LinesCommand command, const char* text, int cipher, const char* passphraseUtf8) {
  return Run([&] {
    const TextLines lines = DisplayUtf8LinesToBytes(SplitLines(text));
    const SecretBytes passphrase = PassphraseUtf8ToBytes(passphraseUtf8);
    TextLines output;
    auto show = [&] {
      for (const std::string& line : BytesToDisplayUtf8Lines(output)) EmitLine(line);
    };
    try {
      command(lines, passphrase.View(), CipherAt(cipher), output);
    } catch (...) {
      show();
      throw;
    }
    show();
    return kDone;
  });
}

// Decryption of lines on this one thread: a page opened from disk has no others.
void DecryptLinesHere(const TextLines& lines, std::string_view passphrase, TNrv_blockcipher& cipher,
                      TextLines& output) {
  ParallelTuning tuning;
  tuning.from = std::numeric_limits<std::uint64_t>::max();
  tuning.threads = 1;
  DecryptLinesTuned(lines, passphrase, cipher, output, tuning);
}

}  // namespace
}  // namespace norvane::web

using namespace norvane;
using namespace norvane::web;

extern "C" {

// The names of the Algorithm list, one a line, in the list's order.
EMSCRIPTEN_KEEPALIVE const char* nv_cipher_names() {
  static std::string names;
  if (names.empty()) {
    for (const AlgorithmItem& item : Algorithms().Items()) names += item.text + '\n';
  }
  return names.c_str();
}

// The message of the last job that failed.
EMSCRIPTEN_KEEPALIVE const char* nv_message() {
  return lastMessage.c_str();
}

// The format of the last file decrypted: 0 a container, 1 an age file.
EMSCRIPTEN_KEEPALIVE int nv_last_format() {
  return lastFormat;
}

// 1 when the first bytes of a file (up to kAgeDetectBytes) start like an age file: the page
// names the result of Decrypt before the job begins.
EMSCRIPTEN_KEEPALIVE int nv_looks_like_age(const std::uint8_t* bytes, int size) {
  return age::StartsLikeAge({bytes, static_cast<std::size_t>(size)}) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int nv_encrypt_container(const char* path, int cipher,
                                              const char* passphraseUtf8) {
  return Run([&] {
    const SecretBytes passphrase = PassphraseUtf8ToBytes(passphraseUtf8);
    platform::InputFile input = OpenInput(path);
    const ByteSink sink = [](const std::uint8_t* data, std::size_t size) {
      EmitOutput(data, size);
    };
    EncryptStream(input.Handle(), sink, passphrase.View(), CipherAt(cipher), PageProgress());
    return kDone;
  });
}

EMSCRIPTEN_KEEPALIVE int nv_encrypt_age(const char* path, const char* passphraseUtf8,
                                        int workFactor, int armor) {
  return Run([&] {
    platform::InputFile input = OpenInput(path);
    PageSink sink;
    age::WriteSettings settings;
    settings.workFactor = workFactor;
    settings.armor = armor != 0;
    age::AgeWriter writer(sink, passphraseUtf8, settings);
    ReadAll(input.Handle(),
            [&](const std::uint8_t* data, std::size_t size) { writer.Write(data, size); });
    writer.Finish();
    return kDone;
  });
}

// A container or an age file, told apart by its first bytes; a container's cipher is found
// from its check block, whatever the list shows.
EMSCRIPTEN_KEEPALIVE int nv_decrypt(const char* path, const char* passphraseUtf8) {
  return Run([&] {
    platform::InputFile input = OpenInput(path);
    FdSource file(input.Handle());
    PeekingReader peeking(file);
    lastFormat = age::StartsLikeAge(peeking.Peek(age::kAgeDetectBytes)) ? 1 : 0;
    if (lastFormat == 1) return DecryptAgeFile(peeking, passphraseUtf8);
    input.Close();
    return DecryptContainerFile(path, passphraseUtf8);
  });
}

// The container into an age file under newPassphrase: the age file is begun only once the
// container's check block has matched, so a wrong passphrase costs no scrypt work and yields
// no bytes.
EMSCRIPTEN_KEEPALIVE int nv_migrate(const char* path, const char* oldPassphraseUtf8,
                                    const char* newPassphraseUtf8, int workFactor) {
  return Run([&] {
    const SecretBytes passphrase = PassphraseUtf8ToBytes(oldPassphraseUtf8);
    platform::InputFile input = OpenInput(path);
    const ContainerCheckBlocks candidates(passphrase.View(), Algorithms());
    PageSink out;
    age::WriteSettings settings;
    settings.workFactor = workFactor;
    std::optional<age::AgeWriter> writer;
    auto begin = [&] {
      if (!writer) writer.emplace(out, newPassphraseUtf8, settings);
    };
    const ByteSink sink = [&](const std::uint8_t* data, std::size_t size) {
      begin();
      writer->Write(data, size);
    };
    if (!DecryptStreamOfAnyCipher(input.Handle(), sink, passphrase.View(), candidates, Algorithms(),
                                  PageProgress())) {
      return kIncorrectPassphrase;
    }
    begin();  // an empty container still makes an age file
    writer->Finish();
    return kDone;
  });
}

EMSCRIPTEN_KEEPALIVE int nv_encrypt_lines(const char* text, int cipher,
                                          const char* passphraseUtf8) {
  return RunLines(&EncryptLines, text, cipher, passphraseUtf8);
}

EMSCRIPTEN_KEEPALIVE int nv_decrypt_lines(const char* text, int cipher,
                                          const char* passphraseUtf8) {
  return RunLines(&DecryptLinesHere, text, cipher, passphraseUtf8);
}

// The strength estimate as one line for the page: class (0 weak to 3 strong), the time's
// amount and unit (DurationUnit), space-separated. ageWorkFactor 0 prices a container.
EMSCRIPTEN_KEEPALIVE const char* nv_strength(const char* passphraseUtf8, int ageWorkFactor) {
  static std::string line;
  const PassphraseFormat format =
      ageWorkFactor > 0 ? PassphraseFormat::Age(ageWorkFactor) : PassphraseFormat::Container();
  const StrengthEstimate estimate = EstimatePassphrase(passphraseUtf8, format);
  const DurationParts parts = DescribeDurationParts(estimate.secondsToFind);
  line = std::to_string(static_cast<int>(estimate.strength)) + ' ' +
         std::to_string(static_cast<int>(parts.unit)) + ' ' + parts.amount;
  return line.c_str();
}

// A generated passphrase of length characters into out (length + 1 bytes, the caller wipes
// them); 0, or -1 for a refused length.
EMSCRIPTEN_KEEPALIVE int nv_generate(char* out, int length) {
  if (length < static_cast<int>(kGeneratedPassphraseMinLength) ||
      length > static_cast<int>(kGeneratedPassphraseMaxLength)) {
    return -1;
  }
  GeneratePassphrase({out, static_cast<std::size_t>(length)});
  out[length] = '\0';
  return 0;
}

}  // extern "C"
