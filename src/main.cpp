#include <QApplication>

#include "startup/Program.h"

namespace {

QtMessageHandler qtDefault = nullptr;

// The offscreen platform says for each window that it cannot do what only a screen does; in a
// run nobody watches, standard error is for Corvane's own messages.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    qtDefault(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display nobody can answer a window: run unattended, drawing offscreen.
    // An export run has nobody to answer either.
    if (!qEnvironmentVariableIsEmpty("CORVANE_EXPORT")) qputenv("CORVANE_UNATTENDED", "1");
    const bool display =
        qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (!display && qEnvironmentVariableIsEmpty("CORVANE_UNATTENDED"))
        qputenv("CORVANE_UNATTENDED", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        (!display || qEnvironmentVariable("CORVANE_UNATTENDED") == QLatin1String("1")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qtDefault = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    return startup::runProgram(QApplication::arguments());
}
