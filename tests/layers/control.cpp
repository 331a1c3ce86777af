// What the command-line layer may reach: itself and every layer below it.
#include "app/age/header.h"
#include "app/commands/errors.h"
#include "app/jobs/file_job.h"
#include "cli/arguments.h"
#include "crypto/sha1.h"
