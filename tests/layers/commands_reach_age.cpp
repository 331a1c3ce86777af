#include "app/age/header.h"
