#pragma once

// The X display the desktop suite runs on, started by its main before the QApplication.

#include <QString>

namespace desktop {

// ":N" when the suite has a display with a window manager; empty otherwise.
QString display();
// Why there is none.
QString whyNoDisplay();

}  // namespace desktop
