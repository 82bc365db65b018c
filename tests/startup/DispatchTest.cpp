/*
 * Checks how startUp routes each start code to a feature handler, and what it does before that:
 * attaching to Excel, refusing selections over charts, asking for a workbook and keeping to a
 * single running instance. route swaps every feature in t.features for a lambda that records its
 * name and number, runs startUp and returns the record. An empty handler therefore means startUp
 * ended before reaching any feature. JSON fixtures describe the desktop, and the prompt double
 * lists the messages and notes the checks read.
 */
#include <gtest/gtest.h>

#include "startup/Dispatch.h"
#include "startup/Messages.h"
#include "support/TestRun.h"

namespace {

using test::TestRun;

// Records which handler a code reached and with which number.
struct Routed {
    // Stays empty when no handler ran; number stays -1 for handlers that take none.
    QString handler;
    int number = -1;
};

Routed route(TestRun& t, const QString& code) {
    Routed r;
    auto& f = t.features;
    // The lambdas capture r by reference, which holds because startUp returns before route does.
    f.showMainForm = [&](startup::Run&) { r.handler = "mainForm"; };
    f.showLayoutForm = [&](startup::Run&) { r.handler = "layout"; };
    f.showAbout = [&](startup::Run&) { r.handler = "about"; };
    f.selectionToPowerPoint = [&](startup::Run&, int n) { r = {"powerPoint", n}; };
    f.selectionToWord = [&](startup::Run&, int n) { r = {"word", n}; };
    f.selectionToImageFile = [&](startup::Run&) { r.handler = "image"; };
    startup::startUp(code, t.run);
    return r;
}

struct CodeCase {
    const char* code;
    const char* handler;
    int number;
};

class Codes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Codes, ReachTheirHandler) {
    const auto& c = GetParam();
    TestRun t(test::loadFixture("four-items.json"));
    t.host->attachExcel()->activeWorkbook()->sheet("Sheet1")->range("K1").select();  // touches no
                                                                                     // chart
    const Routed r = route(t, c.code);
    EXPECT_EQ(r.handler, c.handler) << c.code;
    EXPECT_EQ(r.number, c.number) << c.code;
    EXPECT_TRUE(t.prompt.messages().empty()) << c.code;
}

// Leading or trailing spaces, an unknown code and an empty one reach no handler; /3122, not /312,
// gives PowerPoint number 2.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, Codes,
    ::testing::Values(CodeCase{"/004", "about", -1}, CodeCase{"/922", "about", -1},
                      CodeCase{"/006", "layout", -1}, CodeCase{"/112", "mainForm", -1},
                      CodeCase{"/212", "powerPoint", 0}, CodeCase{"/312", "powerPoint", 1},
                      CodeCase{"/3122", "powerPoint", 2}, CodeCase{"/412", "powerPoint", 3},
                      CodeCase{"/512", "word", 0}, CodeCase{"/612", "word", 1},
                      CodeCase{"/712", "word", 2}, CodeCase{"/812", "word", 3},
                      CodeCase{"/111", "image", -1}, CodeCase{" /112", "", -1},
                      CodeCase{"/112 ", "", -1}, CodeCase{"/999", "", -1}, CodeCase{"", "", -1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(Dispatch, WebPagesGoToTheDesktopWithoutAWorkbook) {
    TestRun t(test::loadFixture("no-workbook.json"));
    // The three web codes open their addresses in order without any workbook, leaving the item
    // count at 0.
    for (const QString code : {"/001", "/002", "/003"}) startup::startUp(code, t.run);
    EXPECT_EQ(t.shell.opened(),
              QStringList({startup::HelpAddress, startup::FaqAddress, startup::PurchaseAddress}));
    EXPECT_EQ(t.state.office.itemCount, 0);
}

TEST(Dispatch, SelectionCodesWithoutWorkbookEndSilently) {
    // Selection codes end with no handler and no message when no workbook is open.
    for (const QString code : {"/212", "/3122", "/512", "/812", "/111"}) {
        TestRun t(test::loadFixture("no-workbook.json"));
        EXPECT_EQ(route(t, code).handler, "") << code.toStdString();
        EXPECT_TRUE(t.prompt.messages().empty());
    }
}

TEST(Dispatch, AttachFillsTheContext) {
    TestRun t(test::loadFixture("four-items.json"));
    // An unknown code still attaches and fills the context before finding no handler.
    startup::startUp("/999", t.run);
    const auto& c = t.state.office;
    ASSERT_TRUE(c.excel);
    ASSERT_TRUE(c.workbook);
    EXPECT_EQ(c.workbook->name(), "Book1.xlsx");
    EXPECT_EQ(c.startSheetName, "Sheet1");
    EXPECT_FALSE(c.powerPoint);  // not running on this desktop
    EXPECT_EQ(c.itemCount, 4);
    // Alerts are left on after attaching.
    EXPECT_TRUE(c.excel->displayAlerts());
}

// The selection of each case on Sheet1, whose charts cover D2:H12 and D14:H24.
struct ScanCase {
    const char* selection;
    bool refused;
};

class EmbeddedChartScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(EmbeddedChartScan, RefusesSelectionsOverCharts) {
    const auto& c = GetParam();
    TestRun t(test::loadFixture("four-items.json"));
    t.host->attachExcel()->activeWorkbook()->sheet("Sheet1")->range(c.selection).select();
    const Routed r = route(t, "/3122");
    if (c.refused) {
        EXPECT_EQ(r.handler, "") << c.selection;
        ASSERT_EQ(t.prompt.messages().size(), 1u);
        EXPECT_EQ(t.prompt.messages()[0].text, startup::messages::EmbeddedCharts);
        EXPECT_TRUE(t.prompt.messages()[0].systemModal);
        EXPECT_EQ(t.prompt.messages()[0].icon, platform::Icon::Warning);
    } else {
        EXPECT_EQ(r.handler, "powerPoint") << c.selection;
        EXPECT_EQ(r.number, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Dispatch, EmbeddedChartScan,
                         ::testing::Values(ScanCase{"A1:B3", false}, ScanCase{"H12", true},
                                           ScanCase{"D2", true}, ScanCase{"I1:J30", false},
                                           ScanCase{"A13:Z13", false}, ScanCase{"A1,E20", true},
                                           ScanCase{"A1:C30", false}),
                         [](const auto& info) { return std::to_string(info.index); });

// A selected chart area counts as a chart selection rather than a range over a chart, and is
// passed on.
TEST(Dispatch, EmbeddedChartScanPassesChartSelections) {
    auto host =
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"S","selection":{"kind":"chartArea","chart":"C"},
        "sheets":[{"name":"S","type":"worksheet","charts":[{"name":"C","topLeft":"A1","bottomRight":"C4"}]}]}]}})");
    TestRun t(std::move(host));
    EXPECT_EQ(route(t, "/3122").handler, "powerPoint");
}

TEST(BatchMode, WithoutWorkbookAsksAndCancelEnds) {
    TestRun t(test::loadFixture("no-workbook.json"));
    // Without a workbook the main-form start asks first; with no answer queued it ends after the
    // question.
    EXPECT_EQ(route(t, "/112").handler, "");
    ASSERT_EQ(t.prompt.messages().size(), 1u);
    const auto& m = t.prompt.messages()[0];
    EXPECT_EQ(m.text, "Corvane didn't found an open Excel file \r\rWould you want to open one?");
    EXPECT_EQ(m.icon, platform::Icon::Question);
    EXPECT_EQ(m.buttons, platform::Buttons::OkCancel);
}

TEST(BatchMode, OkOpensTheFileDialogAndCancelInItSaysSo) {
    TestRun t(test::loadFixture("no-workbook.json"));
    // Answering Ok opens the file dialog; choosing nothing gives a second message and leaves no
    // workbook open.
    t.prompt.answerNext(platform::Answer::Ok);
    EXPECT_EQ(route(t, "/112").handler, "");
    EXPECT_EQ(t.prompt.texts(), QStringList({startup::messages::NoWorkbook, "No file selected."}));
    EXPECT_FALSE(t.host->attachExcel()->activeWorkbook());
}

TEST(BatchMode, NoItemsWarns) {
    TestRun t(test::loadFixture("no-items.json"));
    EXPECT_EQ(route(t, "/112").handler, "");
    ASSERT_EQ(t.prompt.messages().size(), 1u);
    EXPECT_EQ(t.prompt.messages()[0].text, startup::messages::NoItems);
    EXPECT_FALSE(t.prompt.messages()[0].systemModal);
    EXPECT_EQ(t.prompt.messages()[0].icon, platform::Icon::Warning);
    // Only the warning: the sheet a main-form start adds, as OpensTheMainFormWithTheSplashUp
    // shows, is not created.
    EXPECT_FALSE(t.host->attachExcel()->activeWorkbook()->worksheet("kukukukuVovezuv"));
}

class AnotherInstance : public ::testing::TestWithParam<const char*> {};

// Every start that can change the workbook ends without a word while another Corvane runs.
TEST_P(AnotherInstance, RunningEndsSilently) {
    const QString code = GetParam();
    TestRun t(test::loadFixture("four-items.json"));
    // A lock taken first in the same folder makes this start the second one.
    platform::InstanceLock other(t.lockFolder.path());
    ASSERT_TRUE(other.acquire());
    EXPECT_EQ(route(t, code).handler, "") << GetParam();
    EXPECT_TRUE(t.prompt.messages().empty());
    // The only trace is a note, not a message.
    EXPECT_EQ(t.prompt.notes(), QStringList({startup::messages::AnotherInstance}));
    EXPECT_FALSE(t.host->attachExcel()->activeWorkbook()->worksheet("kukukukuVovezuv"));
}

INSTANTIATE_TEST_SUITE_P(BatchMode, AnotherInstance,
                         ::testing::Values("/112", "/006", "/212", "/3122", "/512", "/111"));

// An About window left open is a running Corvane too.
TEST(BatchMode, AnOpenAboutWindowCountsAsAnotherInstance) {
    TestRun t(test::loadFixture("four-items.json"));
    // The About handler keeps the lock after it returns, so a later acquire fails.
    EXPECT_EQ(route(t, "/004").handler, "about");
    platform::InstanceLock second(t.lockFolder.path());
    EXPECT_FALSE(second.acquire());
}

TEST(BatchMode, OpensTheMainFormWithTheSplashUp) {
    TestRun t(test::loadFixture("four-items.json"));
    bool splashUp = false;
    // Read inside the handler, so the splash must already be up when the main form opens.
    t.features.showMainForm = [&](startup::Run& run) {
        splashUp = run.splash && run.splash->isVisible();
    };
    startup::startUp("/112", t.run);
    EXPECT_TRUE(splashUp);
    EXPECT_TRUE(t.host->attachExcel()->activeWorkbook()->worksheet("kukukukuVovezuv"));
}

TEST(BatchMode, TooManyItemsStopBeforeTheWorkbookIsTouched) {
    QByteArray names = "[";
    // Inclusive loop, so MaxItems + 1 names, one over the limit, with a comma before each but the
    // first.
    for (int i = 0; i <= inventory::MaxItems; ++i)
        names += QStringLiteral(R"(%1{"name":"Item_%2","refersTo":"=S!$A$1"})")
                     .arg(i ? "," : "")
                     .arg(i)
                     .toUtf8();
    // The names array is spliced into the JSON and closed with "]".
    TestRun t(
        test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"S","sheets":[{"name":"S","type":"worksheet"}],"names":)" +
                           names + "]}]}}"));
    EXPECT_EQ(route(t, "/112").handler, "");
    ASSERT_EQ(t.prompt.messages().size(), 1u);
    // The single message mentions 32767, and the sheet a main-form start adds is never created.
    EXPECT_TRUE(t.prompt.messages()[0].text.contains("32767"));
    EXPECT_FALSE(t.host->attachExcel()->activeWorkbook()->worksheet("kukukukuVovezuv"));
}

}  // namespace
