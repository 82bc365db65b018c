#pragma once

// A private X display for tests of real windows: Xvfb on a free display number, with the
// openbox window manager on it.

#include <sys/types.h>
#include <QString>
#include <memory>

namespace test {

class XDisplay {
  public:
    // Null, with the reason, when Xvfb or openbox is missing or does not come up. Starts
    // processes of its own only: usable before the QApplication exists.
    static std::unique_ptr<XDisplay> start(QString* why);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // ":N", for DISPLAY.
    const QString& name() const { return name_; }

  private:
    XDisplay() = default;
    QString name_;
    pid_t server_ = 0;
    pid_t windowManager_ = 0;
};

// The output of an X client program (xprop, ...) run on `display`; empty when it failed.
QString runOnDisplay(const QString& display, const QString& program, const QStringList& arguments);

}  // namespace test
