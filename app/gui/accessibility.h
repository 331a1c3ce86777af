#pragma once

namespace norvane {

// Tells screen readers what the window's own kinds of control are: links are links that
// can be pressed, the page markers are pictures and the dashed line is a separator. Qt's
// own controls describe themselves. Call once, before the first window is built.
void InstallAccessibility();

}  // namespace norvane
