#include "app/gui/about_texts.h"
