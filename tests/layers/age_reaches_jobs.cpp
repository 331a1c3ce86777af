#include "app/jobs/file_job.h"
