#include "fuzz/container_job.h"

#include "app/jobs/file_job.h"
#include "crypto/secret_bytes.h"
#include "fuzz/fuzz_support.h"

namespace norvane::fuzz {

FileCommandOutcome RunContainerJob(bool encrypt, const std::string& in, const std::string& out,
                                   const AlgorithmList& algorithms,
                                   const ParallelTuning& parallel) {
  SecretBytes bytes;
  bytes.Append(kContainerPassphrase);
  const jobs::JobPassphrase passphrase = jobs::JobPassphrase::ContainerOnly(std::move(bytes));
  jobs::FileJob job;
  job.action = encrypt ? jobs::Action::Encrypt : jobs::Action::Decrypt;
  job.in = jobs::Endpoint::Named(in);
  job.out = jobs::Endpoint::Named(out);
  job.passphrase = &passphrase;
  job.cipher = algorithms.SelectedIndex();
  job.ciphers = &algorithms;
  job.format = jobs::Format::Container;
  job.options.parallel = parallel;
  return jobs::RunFileJob(job);
}

}  // namespace norvane::fuzz
