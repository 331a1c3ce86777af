#include "fuzz/container_job.h"

#include "crypto/secret_bytes.h"
#include "fuzz/fuzz_support.h"

namespace norvane::fuzz {

namespace {

// Made once for the run: every SecretBytes has pages of its own, mapped and unmapped again,
// and the container targets run four or five jobs on every input.
const jobs::JobPassphrase& ContainerPassphrase() {
  static const jobs::JobPassphrase passphrase = [] {
    SecretBytes bytes;
    bytes.Append(kContainerPassphrase);
    return jobs::JobPassphrase::ContainerOnly(std::move(bytes));
  }();
  return passphrase;
}

}  // namespace

FileCommandOutcome RunContainerJob(bool encrypt, const std::string& in, const std::string& out,
                                   const AlgorithmList& algorithms,
                                   const ParallelTuning& parallel) {
  return RunContainerJob(encrypt, jobs::Endpoint::Named(in), jobs::Endpoint::Named(out), algorithms,
                         parallel);
}

FileCommandOutcome RunContainerJob(bool encrypt, const jobs::Endpoint& in,
                                   const jobs::Endpoint& out, const AlgorithmList& algorithms,
                                   const ParallelTuning& parallel) {
  jobs::FileJob job;
  job.action = encrypt ? jobs::Action::Encrypt : jobs::Action::Decrypt;
  job.in = in;
  job.out = out;
  job.passphrase = &ContainerPassphrase();
  job.cipher = algorithms.SelectedIndex();
  job.ciphers = &algorithms;
  job.format = jobs::Format::Container;
  job.options.parallel = parallel;
  return jobs::RunFileJob(job);
}

}  // namespace norvane::fuzz
