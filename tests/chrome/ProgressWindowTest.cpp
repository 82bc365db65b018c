#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>

#include "chrome/BarStep.h"
#include "chrome/ProgressBar.h"
#include "chrome/ProgressWindow.h"
#include "run/Windows.h"

namespace {

TEST(ProgressWindow, FourItemsStepByQuarters) {
    chrome::ProgressWindow window(3, 4);
    EXPECT_EQ(window.visibleAnimation(), 3);
    EXPECT_EQ(window.totalText(), "4");
    int done = 0;
    const char* captions[4] = {"25%", "50%", "75%", "100%"};
    for (int i = 0; i < 4; ++i) {
        window.AdvanceExportProgress(done, 4);
        EXPECT_EQ(done, i + 1);
        EXPECT_EQ(window.doneText(), QString::number(i + 1));
        EXPECT_EQ(window.bar()->caption(), captions[i]);
        EXPECT_EQ(window.bar()->value(), 25 * (i + 1));
    }
}

TEST(ProgressWindow, AStepClosesTheExportDialogs) {
    // Only the run's export dialogs go: another window of the run, and a window of the same name
    // that is not the run's, stay.
    QDialog pdf, other, stranger;
    pdf.setObjectName("DialogPDF");
    other.setObjectName("About");
    stranger.setObjectName("DialogPDF");
    run::Windows windows;
    windows.add(&pdf, run::WindowKind::ExportDialog);
    windows.add(&other);
    for (QDialog* d : {&pdf, &other, &stranger}) d->show();
    chrome::ShownProgress progress(0, 2, windows);
    int done = 0;
    progress.AdvanceExportProgress(done, 2);
    EXPECT_FALSE(pdf.isVisible());
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(stranger.isVisible());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(progress.window()->doneText(), "1");

    // Gone before the export ends: the steps show nothing and count nothing.
    progress.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(progress.window(), nullptr);
    progress.AdvanceExportProgress(done, 2);
    EXPECT_EQ(done, 1);
}

TEST(BarStep, PercentHoldsEveryCount) {
    EXPECT_EQ(chrome::barPercent(32767, 32767), 100);
    EXPECT_EQ(chrome::barPercent(400, 400), 100);
    EXPECT_EQ(chrome::barPercent(1, 3), 33);
    EXPECT_EQ(chrome::barPercent(5, 0), 0);
    EXPECT_EQ(chrome::barPercent(30000, 32767), 91);  // 30000 * 100 passes 16 bits
}

}  // namespace
