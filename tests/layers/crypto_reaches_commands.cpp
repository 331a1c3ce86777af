#include "app/commands/errors.h"
