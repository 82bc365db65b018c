/*
 * Builds the borderless, always-on-top export progress window and the ShownProgress wrapper an
 * export drives. The window shows one destination's label, a bar and a done-of-total count, and a
 * 120 ms timer cycles that label's colour. Each step increments the caller's counter, steps the
 * bar and processes pending events so the window repaints during the export loop. ShownProgress
 * holds the window through a QPointer, which turns null when the window deletes itself on close,
 * so every call checks it first.
 */
#include "chrome/ProgressWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "chrome/BarStep.h"
#include "chrome/DropShadow.h"
#include "chrome/ProgressBar.h"

namespace chrome {

namespace {
// Indexed by destination, 0 to 4, matching the animations_ array.
const char* AnimationText[5] = {"Slides", "Document", "Web page", "PDF", "Images"};
}

ProgressWindow::ProgressWindow(int destination, int total, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Corvane"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral(
        "QWidget#Progress, QWidget#ProgressFace { background: black; } QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(this);
    auto* anims = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        animations_[i] = new QLabel(QString::fromLatin1(AnimationText[i]), this);
        animations_[i]->setObjectName(QStringLiteral("Animation_%1").arg(i));
        animations_[i]->setAlignment(Qt::AlignCenter);
        // Only the destination's label is shown. A destination outside 0 to 4 shows none, and
        // visibleAnimation then returns -1.
        animations_[i]->setVisible(i == destination);
        anims->addWidget(animations_[i]);
    }
    layout->addLayout(anims);
    bar_ = new ProgressBar(this);
    bar_->setObjectName(QStringLiteral("prbHorizontal"));
    layout->addWidget(bar_);
    auto* counts = new QHBoxLayout;
    done_ = new QLabel(QStringLiteral("0"), this);
    done_->setObjectName(QStringLiteral("ONe"));
    auto* of = new QLabel(QStringLiteral("of"), this);
    total_ = new QLabel(QString::number(total), this);
    total_->setObjectName(QStringLiteral("Of"));
    counts->addStretch();
    counts->addWidget(done_);
    counts->addWidget(of);
    counts->addWidget(total_);
    counts->addStretch();
    layout->addLayout(counts);
    resize(320, 110);
    // Applied after resize, so the shadow band is added around the 320 by 110 frame.
    applyDropShadow(this);
    // Every 120 ms the timer fires timerEvent, which drives the colour pulse.
    startTimer(120);
}

void ProgressWindow::AdvanceExportProgress(int& done, int total) {
    // The caller's counter is incremented here, so callers must not also count the item
    // themselves.
    ++done;
    total_->setText(QString::number(total));
    stepBar(*bar_, done, total);
    done_->setText(QString::number(done));
    // The export runs inside one call, so without this the labels and bar would not repaint until
    // it ends.
    QApplication::processEvents();
}

QString ProgressWindow::doneText() const {
    return done_->text();
}
QString ProgressWindow::totalText() const {
    return total_->text();
}

int ProgressWindow::visibleAnimation() const {
    for (int i = 0; i < 5; ++i)
        if (!animations_[i]->isHidden()) return i;
    return -1;
}

void ProgressWindow::timerEvent(QTimerEvent* event) {
    // The destination's label pulses while the export runs.
    frame_ = (frame_ + 1) % 8;
    for (auto* a : animations_)
        if (!a->isHidden())
            a->setStyleSheet(QStringLiteral("color: hsl(%1, 100%, 70%);").arg(frame_ * 45));
    QWidget::timerEvent(event);
}

ShownProgress::ShownProgress(int destination, int total, run::Windows& windows)
    : window_(new ProgressWindow(destination, total)), windows_(windows) {
    window_->show();
}

// Does nothing once the window is gone.
void ShownProgress::AdvanceExportProgress(int& done, int total) {
    if (!window_) return;
    windows_.closeExportDialogs();
    // A dialog that closes may take the run's windows with it.
    if (window_) window_->AdvanceExportProgress(done, total);
}

void ShownProgress::close() {
    if (window_) window_->close();
}

}  // namespace chrome
