#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "run/ExportProgress.h"
#include "run/Windows.h"

class QLabel;

namespace chrome {

class ProgressBar;

// The export window `Progress`: items done of the total, a percentage bar, and the animation of
// the destination being exported to (0 slides, 1 document, 2 web page, 3 PDF, 4 image files).
class ProgressWindow : public QWidget {
    Q_OBJECT
  public:
    ProgressWindow(int destination, int total, QWidget* parent = nullptr);

    // One more item exported: counts it into `done` and shows `done` of `total`.
    void AdvanceExportProgress(int& done, int total);

    ProgressBar* bar() const { return bar_; }
    QString doneText() const;
    QString totalText() const;
    int visibleAnimation() const;

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    ProgressBar* bar_;
    QLabel* done_;
    QLabel* total_;
    std::array<QLabel*, 5> animations_{};
    int frame_ = 0;
};

// The export window as an export sees it: made and shown with the export, and each step first
// closes the run's export dialogs that are still open.
class ShownProgress : public run::ExportProgress {
  public:
    ShownProgress(int destination, int total, run::Windows& windows);
    void AdvanceExportProgress(int& done, int total) override;
    void close() override;
    ProgressWindow* window() const { return window_; }  // null once closed

  private:
    QPointer<ProgressWindow> window_;
    run::Windows& windows_;
};

}  // namespace chrome
