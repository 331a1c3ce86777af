// The browser edition's entry points: the page's jobs as C functions. File jobs go through
// the front door (RunFileJob), which reads the path in the engine's file system (the page
// mounts the chosen file there) and streams the result to the page through js_bridge as it is
// made; the format of a file to decrypt is the front door's to tell.

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "app/commands/algorithm_list.h"
#include "app/commands/display_text.h"
#include "app/commands/errors.h"
#include "app/commands/passphrase_generator.h"
#include "app/commands/passphrase_rules.h"
#include "app/commands/passphrase_strength.h"
#include "app/commands/text_commands.h"
#include "app/jobs/file_job.h"
#include "crypto/cipher_list.h"
#include "crypto/secret_bytes.h"
#include "web/js_bridge.h"

namespace norvane::web {
namespace {

// How a job ended, as the page reads it.
enum Status : int { kDone = 0, kIncorrectPassphrase = 1, kFailed = 2, kCancelled = 3 };

// What the last job found or failed with: the message of a failure, the format of a
// decrypted file.
std::string lastMessage;
int lastFormat = 0;  // 0 container, 1 age

AlgorithmList& Algorithms() {
  static const auto components = CreateCipherComponents();
  static AlgorithmList list(components);
  return list;
}

TNrv_blockcipher& CipherAt(int index) {
  return *Algorithms().Item(static_cast<std::size_t>(index)).cipher;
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

// Work on this one thread: a page opened from disk has no others.
ParallelTuning OneThread() {
  ParallelTuning tuning;
  tuning.from = std::numeric_limits<std::uint64_t>::max();
  tuning.threads = 1;
  return tuning;
}

jobs::JobPassphrase Passphrase(const char* utf8) {
  SecretBytes bytes;
  bytes.Append(std::string_view(utf8));
  return jobs::JobPassphrase(std::move(bytes));
}

// A file job of the page: the mounted file in, the page out, asking the page whether to go
// on after every piece.
jobs::FileJob PageJob(jobs::Action action, const char* path, const jobs::JobPassphrase& passphrase,
                      age::ByteSink& page) {
  jobs::FileJob job;
  job.action = action;
  job.in = jobs::Endpoint::Named(path);
  job.out = jobs::Endpoint::Sink(page);
  job.passphrase = &passphrase;
  job.options.progress = PageProgress();
  job.options.parallel = OneThread();
  return job;
}

// Runs a file job, its end as the page reads it.
int RunPageJob(const jobs::FileJob& job) {
  const jobs::JobOutcome outcome = jobs::RunFileJob(job);
  if (job.action == jobs::Action::Decrypt) lastFormat = outcome.format == jobs::Format::Age ? 1 : 0;
  switch (outcome.result) {
    case FileCommandResult::Encrypted:
    case FileCommandResult::Decrypted:
      return kDone;
    case FileCommandResult::IncorrectPassphrase:
      return kIncorrectPassphrase;
    case FileCommandResult::CannotOpenIn:
      // The page mounts the file before the job: only a path that is not there is refused.
      throw InOutError::FromSystemError(ENOENT);
    default:
      lastMessage = outcome.message;
      return kFailed;
  }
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

// Decryption of lines on this one thread.
void DecryptLinesHere(const TextLines& lines, std::string_view passphrase, TNrv_blockcipher& cipher,
                      TextLines& output) {
  DecryptLinesTuned(lines, passphrase, cipher, output, OneThread());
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

// 1 when the first bytes of a file (up to kAgeDetectBytes) start like an age file to the
// front door: the page names the result of Decrypt before the job begins.
EMSCRIPTEN_KEEPALIVE int nv_looks_like_age(const std::uint8_t* bytes, int size) {
  class Head final : public ByteSource {
   public:
    Head(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), left_(size) {}
    std::size_t Read(std::uint8_t* data, std::size_t size) override {
      const std::size_t take = std::min(size, left_);
      std::copy(bytes_, bytes_ + take, data);
      bytes_ += take;
      left_ -= take;
      return take;
    }

   private:
    const std::uint8_t* bytes_;
    std::size_t left_;
  } head(bytes, static_cast<std::size_t>(size));
  PeekingReader reader(head);
  return jobs::StartsLikeAge(reader) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int nv_encrypt_container(const char* path, int cipher,
                                              const char* passphraseUtf8) {
  return Run([&] {
    const jobs::JobPassphrase passphrase = Passphrase(passphraseUtf8);
    PageSink page;
    jobs::FileJob job = PageJob(jobs::Action::Encrypt, path, passphrase, page);
    job.format = jobs::Format::Container;
    job.cipher = cipher;
    return RunPageJob(job);
  });
}

EMSCRIPTEN_KEEPALIVE int nv_encrypt_age(const char* path, const char* passphraseUtf8,
                                        int workFactor, int armor) {
  return Run([&] {
    const jobs::JobPassphrase passphrase = Passphrase(passphraseUtf8);
    PageSink page;
    jobs::FileJob job = PageJob(jobs::Action::Encrypt, path, passphrase, page);
    job.format = jobs::Format::Age;
    job.options.workFactor = workFactor;
    job.options.armor = armor != 0;
    return RunPageJob(job);
  });
}

// A container or an age file, told apart by the front door; a container's cipher is found
// from its check block, whatever the list shows.
EMSCRIPTEN_KEEPALIVE int nv_decrypt(const char* path, const char* passphraseUtf8) {
  return Run([&] {
    const jobs::JobPassphrase passphrase = Passphrase(passphraseUtf8);
    PageSink page;
    return RunPageJob(PageJob(jobs::Action::Decrypt, path, passphrase, page));
  });
}

// The container into an age file under newPassphrase: the age file is begun only once the
// container's check block has matched, so a wrong passphrase costs no scrypt work and yields
// no bytes.
EMSCRIPTEN_KEEPALIVE int nv_migrate(const char* path, const char* oldPassphraseUtf8,
                                    const char* newPassphraseUtf8, int workFactor) {
  return Run([&] {
    const jobs::JobPassphrase passphrase = Passphrase(oldPassphraseUtf8);
    const jobs::JobPassphrase newPassphrase = Passphrase(newPassphraseUtf8);
    PageSink page;
    jobs::FileJob job = PageJob(jobs::Action::Migrate, path, passphrase, page);
    job.newPassphrase = &newPassphrase;
    job.options.workFactor = workFactor;
    return RunPageJob(job);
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
