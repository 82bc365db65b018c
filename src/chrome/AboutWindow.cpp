/*
 * Builds the About dialog: a bold title with the version, a wrapped line of text and a Close
 * button, stacked vertically. It stays on top of other windows and deletes itself when closed. A
 * custom title bar with only a close control is installed, and then the drop shadow.
 */
#include "chrome/AboutWindow.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chrome/DropShadow.h"
#include "chrome/ThemedButton.h"
#include "chrome/TitleBar.h"

namespace chrome {

// WindowStaysOnTopHint keeps the dialog above the main form while it is open.
AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("Corvane"));
    // The dialog is freed on close, so a caller must not keep a plain pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    // The version macro is a string literal, joined into this text at compile time.
    auto* title = new QLabel(QStringLiteral("<b>Corvane " CORVANE_VERSION "</b>"), this);
    title->setObjectName(QStringLiteral("LabelTitle"));
    auto* text = new QLabel(
        QStringLiteral("Copies the charts and named ranges of your workbook, in your order and "
                       "with your captions, into slides, documents, web pages, PDF files "
                       "and image files."),
        this);
    text->setObjectName(QStringLiteral("LabelText"));
    text->setWordWrap(true);
    auto* close = new ThemedButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseAbout"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    // This sets the frame size. applyDropShadow below then grows the window by the shadow band, so
    // the visible frame keeps roughly 380 by 160.
    resize(380, 160);
    installTitleBar(this, QStringLiteral("Corvane"), TitleBar::Close);
    applyDropShadow(this);
}

}  // namespace chrome
