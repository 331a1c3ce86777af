#pragma once

#include "app/age/age_commands.h"
#include "app/commands/algorithm_list.h"
#include "app/commands/file_commands.h"
#include "app/jobs/file_job.h"

namespace norvane::jobs {

// The job's options in the form each format's commands take.
FileCommandOptions ContainerOptions(const FileJob& job);
age::AgeCommandOptions AgeOptions(const FileJob& job);

// The job's own cipher list (FileJob::ciphers), or the calling thread's with the job's cipher
// selected (the first when it names none): each component is made when a job of the thread
// first uses it, so a run of many files builds only the ciphers it keys, once per thread, and
// two threads never key one component.
const AlgorithmList& CiphersFor(const FileJob& job);
// A second list of the thread's own, with the job's new cipher selected (nothing when it
// names none): a rekey keys the old and the new cipher, which may be one, apart.
const AlgorithmList& NewCiphersFor(const FileJob& job);

// A job's end as the front door gives it back.
JobOutcome JobOutcomeOf(const FileCommandOutcome& outcome, Format format);
// A rekey's end, before its format adds what the file was and became.
JobOutcome RekeyOutcomeOf(RekeyResult result, int systemError, Format format);

}  // namespace norvane::jobs
