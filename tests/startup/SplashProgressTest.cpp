#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "chrome/ProgressBar.h"
#include "startup/CorvaneLoad.h"
#include "startup/Dispatch.h"
#include "startup/SplashProgress.h"
#include "statesheet/StateSheet.h"
#include "support/Recorders.h"
#include "support/TestRun.h"

namespace {

// The fill pass steps the splash bar once per listed item.
TEST(SplashProgress, FillAdvancesTheBarPerListedItem) {
    // Hidden items are counted but not listed: the bar ends below 100%.
    test::TestRun t(
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"S","sheets":[{"name":"S","type":"worksheet","charts":[
          {"name":"A","topLeft":"A1","bottomRight":"B2"},{"name":"B","topLeft":"A1","bottomRight":"B2"},
          {"name":"C","topLeft":"A1","bottomRight":"B2"}]},
          {"name":"H","type":"worksheet","visible":0,"charts":[{"name":"D","topLeft":"A1","bottomRight":"B2"}]}]}]}})"));
    startup::attachOffice(*t.host, t.state.office);
    t.state.office.itemCount =
        inventory::CountItems(*t.state.office.excel, *t.state.office.workbook);
    ASSERT_TRUE(statesheet::OpenMainForm(t.state.office, t.prompt, {}));
    startup::CorvaneLoad splash;
    startup::SplashProgress progress(t.state.progress, splash.bar(), t.services.pacer());
    statesheet::Session session{t.state.office, t.state.items, t.state.stateSheet, progress};
    test::RecordingList list;
    statesheet::FillListFromStateSheet(session, list);
    EXPECT_EQ(t.state.progress.loadTotal, 4);
    EXPECT_EQ(t.state.progress.loadDone, 3);
    EXPECT_FALSE(splash.bar()->isHidden());
    EXPECT_EQ(splash.bar()->value(), 75);
    EXPECT_EQ(splash.bar()->caption(), "75%");
}

// Batch mode reads the names under the splash: its bar moves while they are read, before the
// main form's fill, as time passes; names read in no time at all do not pay for a repaint each.
TEST(SplashProgress, BarMovesWhileTheNamesAreReadAsTimePasses) {
    QByteArray names;
    for (int i = 0; i < 300; ++i)
        names += QStringLiteral(R"(%1{"name":"Item_%2","refersTo":"=S!$A$%3"})")
                     .arg(i ? "," : "")
                     .arg(i)
                     .arg(i + 1)
                     .toUtf8();
    const struct {
        int millisecondsPerRead;  // how far the clock moves each time it is read
        size_t fewestPaints, mostPaints;
    } cases[] = {{0, 1, 5}, {20, 10, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millisecondsPerRead);
        test::TestRun t(
            test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"S","sheets":[{"name":"S","type":"worksheet"}],"names":[)" +
                               names + "]}]}}"));
        long long now = 0;
        t.services.pacer().setClock([&] { return now += c.millisecondsPerRead; });
        // The bar's figure each time events run while the names are read.
        struct Watch : QObject {
            std::vector<int> seen;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::UpdateRequest && o->objectName() == "CorvaneLoad")
                    if (auto* bar = o->findChild<chrome::ProgressBar*>("prbHorizontalOnLoad"))
                        seen.push_back(bar->isVisible() ? bar->value() : -1);
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        int atFormLoad = -1;
        t.features.showMainForm = [&](startup::Run& run) {
            qApp->removeEventFilter(&watch);
            atFormLoad = run.splash->bar()->value();
        };
        startup::startUp("/112", t.run);
        qApp->removeEventFilter(&watch);
        EXPECT_EQ(atFormLoad, 100);
        EXPECT_GE(watch.seen.size(), c.fewestPaints);
        EXPECT_LE(watch.seen.size(), c.mostPaints);
        EXPECT_TRUE(std::is_sorted(watch.seen.begin(), watch.seen.end()));
        ASSERT_FALSE(watch.seen.empty());
        EXPECT_LT(watch.seen.front(), 10);
    }
}

}  // namespace
