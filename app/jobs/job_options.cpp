#include "app/jobs/job_options.h"

namespace norvane::jobs {

FileCommandOptions ContainerOptions(const FileJob& job) {
  const JobOptions& options = job.options;
  FileCommandOptions container;
  container.baseFolder = options.baseFolder;
  container.progress = options.progress;
  container.parallel = options.parallel;
  container.replaceExisting = options.replaceExisting;
  container.candidates = job.cipher ? nullptr : options.checkBlocks;
  container.folderSyncs = options.folderSyncs;
  container.commitBatch = options.commitBatch;
  container.namingFailed = options.namingFailed;
  container.walkedIn = job.in.walked;
  container.outNameIsDefault = options.outNameIsDefault;
  container.regularInOnly = options.regularInOnly;
  container.nameMatchingCipher = options.nameMatchingCipher;
  return container;
}

age::AgeCommandOptions AgeOptions(const FileJob& job) {
  const JobOptions& options = job.options;
  age::AgeCommandOptions age;
  age.baseFolder = options.baseFolder;
  age.progress = options.progress;
  age.parallel = options.parallel;
  age.workFactor = options.workFactor;
  age.armor = options.armor;
  age.maxWorkFactor = options.maxWorkFactor;
  age.plaintextDigest = options.plaintextDigest;
  age.replaceExisting = options.replaceExisting;
  age.walkedIn = job.in.walked;
  age.outNameIsDefault = options.outNameIsDefault;
  return age;
}

namespace {

AlgorithmList& Selected(AlgorithmList& list, int index) {
  list.Select(index);
  return list;
}

}  // namespace

const AlgorithmList& CiphersFor(const FileJob& job) {
  if (job.ciphers) return *job.ciphers;
  thread_local AlgorithmList list = AlgorithmList::MadeOnUse();
  return Selected(list, job.cipher.value_or(0));
}

const AlgorithmList& NewCiphersFor(const FileJob& job) {
  thread_local AlgorithmList list = AlgorithmList::MadeOnUse();
  return Selected(list, job.newCipher.value_or(AlgorithmList::kNone));
}

JobOutcome JobOutcomeOf(const FileCommandOutcome& outcome, Format format) {
  JobOutcome job;
  static_cast<FileCommandOutcome&>(job) = outcome;
  job.format = format;
  return job;
}

JobOutcome RekeyOutcomeOf(RekeyResult result, int systemError, Format format) {
  JobOutcome outcome = JobOutcomeOf(MakeFileCommandOutcome(FileCommandResult::Encrypted), format);
  outcome.rekey = result;
  outcome.systemError = systemError;
  return outcome;
}

}  // namespace norvane::jobs
