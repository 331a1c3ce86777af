#pragma once

#include <string>

#include "app/commands/algorithm_list.h"
#include "app/commands/file_commands.h"
#include "app/commands/parallel_tuning.h"

namespace norvane::fuzz {

// A named file encrypted or decrypted as a container through the front door, keying the
// selected component of algorithms (so that the target can see it wiped), on the threads
// parallel allows.
FileCommandOutcome RunContainerJob(bool encrypt, const std::string& in, const std::string& out,
                                   const AlgorithmList& algorithms,
                                   const ParallelTuning& parallel = {});

}  // namespace norvane::fuzz
