#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "chrome/ProgressWindow.h"
#include "images/DialogImageFiles.h"
#include "layout/LayoutForm.h"
#include "pdf/DialogPDF.h"
#include "platform/Choosers.h"
#include "powerpoint/Dialog.h"
#include "powerpoint/PictureStyles.h"
#include "startup/FeatureExports.h"
#include "startup/Program.h"
#include "support/FormDouble.h"
#include "support/TestRun.h"
#include "web/DialogHTML.h"
#include "word/DialogWord.h"

namespace {

QStringList visible(const std::vector<QPointer<QWidget>>& windows) {
    QStringList names;
    for (const auto& w : windows)
        if (w && w->isVisible()) names << w->objectName();
    return names;
}

// Every window of the exports registers itself in the run: the first progress step closes the
// export dialogs still open and nothing else, and closing the features' windows closes each
// feature's own, but not a window of the same name that is not the run's.
TEST(RunWindows, ProgressClosesTheExportDialogsAndEachFeatureItsOwnWindows) {
    test::TestRun t(test::loadFixture("four-items.json"));
    t.features = startup::standardFeatures();
    const auto form = std::make_shared<test::FormDouble<>>();
    platform::RecordingChooser chooser;
    const std::vector<QPointer<QWidget>> windows = {
        new powerpoint::Dialog(t.services, t.state, form),
        new word::DialogWord(word::WordRun{t.services, t.state, nullptr}),
        new web::DialogHTML(t.services, t.state, form),
        new pdf::DialogPDF(t.services, t.state, chooser, form),
        new images::DialogImageFiles(t.services, t.state, chooser, form),
        new powerpoint::PredefinedStyles(t.services, t.state),
        new layout::LayoutForm(t.services, t.state),
    };
    for (const auto& w : windows) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    QWidget stranger;
    stranger.setObjectName(QStringLiteral("DialogPDF"));
    stranger.show();

    chrome::ShownProgress progress(0, 1, t.state.windows);
    int done = 0;
    progress.AdvanceExportProgress(done, 1);
    EXPECT_EQ(visible(windows),
              QStringList({"DialogImageFiles", "PredefinedStyles", "LayoutForm"}));

    startup::FeatureExports(t.run).closeAll();
    EXPECT_EQ(visible(windows), QStringList());
    EXPECT_TRUE(stranger.isVisible());
    progress.close();
}

}  // namespace
