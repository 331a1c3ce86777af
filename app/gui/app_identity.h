#pragma once

#include "norvane_version.h"

namespace norvane {

// The application title: the task-bar name and the caption of the error report.
inline constexpr char kApplicationTitle[] = "Norvane";
// The main window's caption, also written on its title strip.
inline constexpr char kMainCaption[] = "Norvane v" NORVANE_SHORT_VERSION_STRING;
// The name of the installed .desktop file, which desktops match to the running window.
inline constexpr char kDesktopFileName[] = "norvane";

}  // namespace norvane
