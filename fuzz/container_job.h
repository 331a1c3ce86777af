#pragma once

#include <string>

#include "app/commands/algorithm_list.h"
#include "app/commands/file_commands.h"
#include "app/commands/parallel_tuning.h"
#include "app/jobs/file_job.h"

namespace norvane::fuzz {

// A container encrypted or decrypted through the front door, keying the selected component
// of algorithms (so that the target can see it wiped), on the threads parallel allows: from
// and to named files, or from and to the target's own source and sink as streams.
FileCommandOutcome RunContainerJob(bool encrypt, const std::string& in, const std::string& out,
                                   const AlgorithmList& algorithms,
                                   const ParallelTuning& parallel = {});
FileCommandOutcome RunContainerJob(bool encrypt, const jobs::Endpoint& in,
                                   const jobs::Endpoint& out, const AlgorithmList& algorithms,
                                   const ParallelTuning& parallel = {});

}  // namespace norvane::fuzz
