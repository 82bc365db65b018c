#include "platform/widgets/DialogPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

namespace platform {

QWidget* raisingWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    // Nothing of ours has the focus (the user clicked LibreOffice): a window that stays on top
    // is the one a box must not hide behind.
    QWidget* any = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow() || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip)
            continue;
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return w;
        if (!any) any = w;
    }
    return any;
}

Answer DialogPrompt::show(const Message& message) {
    QMessageBox box;
    box.setObjectName(QStringLiteral("CorvaneMessage"));
    box.setWindowTitle(message.title);
    box.setText(message.text);
    // Modality first: setting it afterwards drops the stay-on-top flag (Qt 6.4), and the box
    // would open behind the program's topmost windows.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    // Transient for the window that raised it, so the window manager keeps it above that window
    // and gives it the focus. Not its child: the box would take on that window's style sheet.
    if (QWidget* owner = raisingWindow(); owner && owner->windowHandle()) {
        box.winId();
        box.windowHandle()->setTransientParent(owner->windowHandle());
    }
    switch (message.icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
        case Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    switch (message.buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    box.show();
    box.raise();
    box.activateWindow();
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return message.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

}  // namespace platform
