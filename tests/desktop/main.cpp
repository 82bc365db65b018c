// The desktop suite's own main: the X display must exist before the QApplication, which then
// draws on it through the xcb platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "Desktop.h"
#include "support/XDisplay.h"

namespace {
std::unique_ptr<test::XDisplay> xdisplay;
QString why;
}  // namespace

namespace desktop {
QString display() {
    return xdisplay ? xdisplay->name() : QString();
}
QString whyNoDisplay() {
    return why;
}
}  // namespace desktop

int main(int argc, char** argv) {
    xdisplay = test::XDisplay::start(&why);
    if (xdisplay) {
        qputenv("DISPLAY", xdisplay->name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    xdisplay.reset();
    return status;
}
