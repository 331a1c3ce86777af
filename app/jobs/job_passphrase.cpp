// A passphrase in the forms the formats take.
#include "app/commands/passphrase_rules.h"
#include "app/jobs/file_job.h"

namespace norvane::jobs {

JobPassphrase::JobPassphrase(SecretBytes utf8,
                             const std::function<SecretBytes(const SecretBytes&)>& toContainer)
    : utf8_(std::move(utf8)) {
  try {
    container_ = toContainer ? toContainer(utf8_) : PassphraseUtf8ToBytes(utf8_.View());
  } catch (const Exception& error) {
    refusal_ = error;
  }
}

JobPassphrase JobPassphrase::ContainerOnly(SecretBytes bytes) {
  JobPassphrase passphrase;
  passphrase.container_ = std::move(bytes);
  return passphrase;
}

std::string_view JobPassphrase::ContainerForm() const {
  if (!container_) throw refusal_.value();
  return container_->View();
}

}  // namespace norvane::jobs
