/*
 * Drives the main form end to end against an office host built from JSON. Form opens the state
 * sheet and builds a UserformObj wired to RecordingExports, then loads and shows it.
 * RecordingExports logs each export the form starts, with the export count and the workbook's
 * selected chart at that moment. fiveItems builds a workbook holding two charts on S1, one on S2,
 * the chart sheet Pie and the two-area name Pair, plus a state sheet whose cells each test
 * supplies. Tests click widgets or call handlers, then check list cells, labels, prompts, stored
 * rows and the logged exports.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "chrome/SwitchKnob.h"
#include "mainform/Exports.h"
#include "mainform/FormForExports.h"
#include "mainform/ListCharts.h"
#include "mainform/UserformObj.h"
#include "startup/Dispatch.h"
#include "statesheet/StateSheet.h"
#include "support/Recorders.h"
#include "support/TestRun.h"

namespace {

using mainform::UserformObj;
namespace column = mainform::column;

// Records which export the form started, with the export count it had set.
class RecordingExports : public mainform::Exports {
  public:
    // Keeps a reference to the run state, so the object must not outlive the Form's TestRun that
    // owns that state.
    explicit RecordingExports(run::RunState& state) : state_(state) {}
    void openPowerPointDialog() override { record("powerPointDialog"); }
    void startWordExport() override { record("wordExport"); }
    void openWebDialog() override { record("webDialog"); }
    void openPdfDialog() override { record("pdfDialog"); }
    void openImageFilesDialog() override { record("imageFilesDialog"); }
    void showLayoutForm() override { record("layoutForm"); }
    // The argument is appended to the logged name, so a call with 0 logs "selectionToPowerPoint0".
    void exportSelectionToPowerPoint(int f) override {
        record("selectionToPowerPoint" + QString::number(f));
    }
    void exportSelectionToWord(int f) override { record("selectionToWord" + QString::number(f)); }
    void exportSelectionToImageFile() override { record("selectionToImageFile"); }
    QStringList calls;
    int lastCount = -1;

    QStringList selectedAtExport;  // the chart selected in the workbook when each export ran

  private:
    // Takes the export count at the moment of the call, so lastCount shows what the form had set
    // just before it started the export. The selected chart's name is read through
    // office::ignoreErrors.
    void record(const QString& what) {
        calls << what;
        lastCount = state_.exportCount;
        office::ignoreErrors(
            [&] { selectedAtExport << state_.office.excel->selection().chartName; });
    }
    run::RunState& state_;
};

// A batch-mode run on a desktop up to the loaded main form, with the first preview, which comes
// on the next turn of the event loop, shown unless `firstPreview` is false.
struct Form {
    // Members are built in declaration order, so t exists before exports takes t.state. The steps
    // run in this order: attach the office, count the items, open the state sheet (which must
    // succeed), build the form and run Form_Load. Only then is the form shown and the queued first
    // preview delivered.
    explicit Form(std::unique_ptr<office::Host> host, bool firstPreview = true)
        : t(std::move(host)), exports(t.state) {
        startup::attachOffice(*t.host, t.state.office);
        t.state.office.itemCount =
            inventory::CountItems(*t.state.office.excel, *t.state.office.workbook);
        EXPECT_TRUE(statesheet::OpenMainForm(t.state.office, t.prompt, {}));
        form = new UserformObj(t.services, t.state, exports, progress,
                               [this] { splashClosed = true; });
        form->Form_Load();
        form->show();
        if (firstPreview) showFirstPreview();
    }
    // close() sets form to nullptr, so after a close this delete does nothing.
    ~Form() { delete form; }
    // The turn of the event loop after the load, without the animations' ticks.
    void showFirstPreview() { QCoreApplication::sendPostedEvents(form, QEvent::MetaCall); }
    mainform::ListCharts& list() { return *form->list(); }
    template <typename T>
    T* child(const char* name) {
        return form->findChild<T*>(name);
    }
    // A linear search on the Key cell that returns -1 when no row has that key.
    int rowOf(const QString& key) {
        for (int i = 0; i < list().rowCount(); ++i)
            if (list().cell(i, column::Key) == key) return i;
        return -1;
    }
    // Collects cell c of every row in display order.
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < list().rowCount(); ++i) out << list().cell(i, c);
        return out;
    }
    void close() {
        form->close();
        form = nullptr;
    }

    test::TestRun t;
    RecordingExports exports;
    test::CountingProgress progress;
    UserformObj* form = nullptr;
    bool splashClosed = false;
};

// A workbook with five items, whose state sheet stores them as `cells` says.
QByteArray fiveItems(const QByteArray& stateCells, int slides = 5) {
    // Builds one slide entry per slide, joined by commas. With three slides the list reads
    // {"layout":12},{"layout":12},{"layout":12}.
    QByteArray slideList;
    for (int i = 0; i < slides; ++i) slideList += QByteArray(i ? "," : "") + R"({"layout":12})";
    return R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx","fullName":"/w/B.xlsx",
        "activeSheet":"S1","sheets":[
          {"name":"S1","type":"worksheet","cells":{"A1":"x","B1":1,"A2":"y","B2":2},
           "charts":[{"name":"C1","topLeft":"D1","bottomRight":"F5","source":"A1:B2"},
                     {"name":"C2","topLeft":"D7","bottomRight":"F9","source":"A1:B2"}]},
          {"name":"S2","type":"worksheet","charts":[{"name":"C3","topLeft":"A1","bottomRight":"C3"}]},
          {"name":"Pie","type":"chart","chart":{"kind":"pie","source":"S1!A1:B2"}},
          {"name":"kukukukuVovezuv","type":"worksheet","visible":2,"cells":)" +
           stateCells + R"(}],
        "names":[{"name":"Pair","refersTo":"=S1!$A$1:$A$2,S1!$B$1:$B$2"}]}]},
      "powerpoint":{"activePresentation":"D.pptx","presentations":[{"name":"D.pptx","fullName":"/w/D.pptx",
        "window":{"viewType":9,"slideIndex":1},"slides":[)" +
           slideList + "]}]}}";
}

// Stored order: C3, Pie, C1, Pair, C2; C2 and Pie unchecked; Pair stored as checked.
const QByteArray StoredFive = R"({
    "A1":"C3","B1":"S2","D1":2,"E1":true,"F1":"Embedded","G1":1,"H1":"C3S2","T1":"third",
    "A2":"{Chart Sheet}","B2":"Pie","D2":3,"E2":false,"F2":"Chart","G2":2,"H2":"{Chart Sheet}Pie",
    "A3":"C1","B3":"S1","C3":"4","D3":1,"E3":true,"F3":"Embedded","G3":3,"H3":"C1S1","T3":"first",
    "A4":"Pair","B4":"S1","D4":1,"E4":true,"F4":"Range","G4":4,"H4":"PairS1",
    "A5":"C2","B5":"S1","D5":1,"E5":false,"F5":"Embedded","G5":5,"H5":"C2S1"})";

TEST(MainForm, LoadSortsByStoredOrderAndCounts) {
    // The stored G cells give the order C3, Pie, C1, Pair, C2. Only C3 and C1 count as checked:
    // Pair is stored checked but never counts, and C2 and Pie are stored unchecked. Two of five
    // checked leaves Check1 partially checked.
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    EXPECT_EQ(f.column(column::Key),
              QStringList({"C3S2", "{Chart Sheet}Pie", "C1S1", "PairS1", "C2S1"}));
    EXPECT_EQ(f.child<QLabel>("NbChecked")->text(), "2 Items checked!");
    EXPECT_EQ(f.child<QCheckBox>("Check1")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.child<QLabel>("NbCharts")->text(), "5");
    // The file boxes show the full path followed by a space.
    EXPECT_EQ(f.child<QLineEdit>("Text1")->text(), "/w/B.xlsx ");
    EXPECT_EQ(f.child<QLineEdit>("Text2")->text(), "/w/D.pptx ");
    EXPECT_TRUE(f.splashClosed);
    EXPECT_TRUE(f.t.state.mainFormOpen);
    // Keys name the state-sheet row each list row came from.
    EXPECT_EQ(f.list().rowKey(f.rowOf("C1S1")), "K3");
    // The icon index follows the item's kind: 1 for the chart sheet, 3 for an embedded chart and 4
    // for a range.
    EXPECT_EQ(f.list().iconIndex(f.rowOf("{Chart Sheet}Pie")), 1);
    EXPECT_EQ(f.list().iconIndex(f.rowOf("C1S1")), 3);
    EXPECT_EQ(f.list().iconIndex(f.rowOf("PairS1")), 4);
}

TEST(MainForm, FirstUseSortsBySheetOrder) {
    // An empty state sheet means first use. The rows then follow sheet order, and every item but
    // Pair starts checked, giving the count of 4.
    Form f(test::hostFromJson(fiveItems("{}")));
    EXPECT_TRUE(f.t.state.stateSheet.firstUse);
    EXPECT_EQ(f.column(column::SheetOrder), QStringList({"1", "1", "1", "2", "3"}));
    EXPECT_EQ(f.child<QCheckBox>("Check1")->checkState(),
              Qt::PartiallyChecked);  // the pair never counts
    EXPECT_EQ(f.child<QLabel>("NbChecked")->text(), "4 Items checked!");
}

TEST(MainForm, MultiAreaRangeIsRedAndRefusesItsCheck) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    const int pair = f.rowOf("PairS1");
    // Pair is stored as checked yet loads red and unchecked.
    EXPECT_EQ(f.list().rowColor(pair), mainform::colors::Red);
    EXPECT_FALSE(f.list().isChecked(pair));

    // The form undoes the check and shows one system-modal message.
    f.list().rowItem(pair)->setCheckState(0, Qt::Checked);  // as the user's click does
    EXPECT_FALSE(f.list().isChecked(pair));
    ASSERT_EQ(f.t.prompt.messages().size(), 1u);
    EXPECT_EQ(f.t.prompt.messages()[0].text, "You can't check a multiple range");
    EXPECT_TRUE(f.t.prompt.messages()[0].systemModal);

    auto* all = f.child<QCheckBox>("Check1");
    // Check1 goes from partially checked to checked, which checks the four rows other than Pair.
    // The next click clears them all and turns every row but Pair grey.
    all->click();  // grey -> checked
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_FALSE(f.list().isChecked(pair));
    EXPECT_EQ(f.child<QLabel>("NbChecked")->text(), "4 Items checked!");
    all->click();
    EXPECT_EQ(f.child<QLabel>("NbChecked")->text(), "0 Items checked!");
    for (int i = 0; i < f.list().rowCount(); ++i)
        if (i != pair) {
            EXPECT_EQ(f.list().rowColor(i), mainform::colors::Grey);
        }
}

TEST(MainForm, CheckingByHandRecountsWithoutExclamation) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    const int c2 = f.rowOf("C2S1");
    // A check made by hand recounts to three (C3, C1, C2). The label then has no "!", which
    // appears only in the load-time text. The newly checked row takes the button text colour.
    f.list().rowItem(c2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.child<QLabel>("NbChecked")->text(), "3 Items checked");
    EXPECT_EQ(f.list().rowColor(c2), mainform::colors::buttonText());
    f.list().rowItem(c2)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(f.list().rowColor(c2), mainform::colors::Grey);
}

TEST(MainForm, MovesCarryTheWholeRowButNotItsKey) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // Unchecking C2 turns it grey, so the move below carries rows of different colours.
    f.list().rowItem(f.rowOf("C2S1"))->setCheckState(0, Qt::Unchecked);  // grey
    const int c1 = f.rowOf("C1S1");                                      // row 2, checked
    f.list().selectRow(c1);
    // Up swaps the selected row with the one above and keeps it selected. The cells, check, icon
    // and caption travel with the row, while rowKey stays with the position: after the move C1
    // sits at row 1, which still has the key "K2".
    f.form->Up_Click();
    EXPECT_EQ(f.rowOf("C1S1"), c1 - 1);
    EXPECT_EQ(f.list().selectedRow(), c1 - 1);
    EXPECT_EQ(f.list().rowKey(c1 - 1), "K2");  // keys stay with the positions
    EXPECT_TRUE(f.list().isChecked(c1 - 1));
    EXPECT_FALSE(f.list().isChecked(c1));
    // Pie has moved down into C1's old row and brings its chart-sheet icon, 1.
    EXPECT_EQ(f.list().iconIndex(c1), 1);
    EXPECT_EQ(f.list().cell(c1 - 1, column::Caption), "first");

    f.list().selectRow(f.rowOf("C1S1"));
    f.form->Up_Click();
    EXPECT_EQ(f.rowOf("C1S1"), 0);
    // On the first row Up changes nothing. Likewise, Down on the last row, 4, leaves the order as
    // it was.
    f.form->Up_Click();  // first row: nothing
    EXPECT_EQ(f.rowOf("C1S1"), 0);
    f.list().selectRow(4);
    const QStringList before = f.column(column::Key);
    f.form->Down_Click();
    EXPECT_EQ(f.column(column::Key), before);
}

TEST(MainForm, HeaderClicksSortNumbersAsNumbersAndSlidesAsText) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    const QStringList slides = {"10", "9", "2", "", "-3"};
    for (int i = 0; i < 5; ++i) {
        f.list().setCell(i, column::Slide, slides[i]);
        f.list().setCell(i, column::SheetOrder, slides[i]);
    }
    // Sheet order sorts numerically with the blank first: "", -3, 2, 9, 10.
    f.form->listCharts_ColumnClick(column::SheetOrder);
    EXPECT_EQ(f.column(column::SheetOrder), QStringList({"", "-3", "2", "9", "10"}));
    // The Slide column sorts as text, so "10" comes before "2".
    f.form->listCharts_ColumnClick(column::Slide);
    EXPECT_EQ(f.column(column::Slide), QStringList({"", "-3", "10", "2", "9"}));
    f.form->listCharts_ColumnClick(column::Name);
    const QStringList once = f.column(column::Name);
    // A second click on the same header gives the same order as the first, so header clicks do not
    // reverse the sort.
    f.form->listCharts_ColumnClick(column::Name);
    EXPECT_EQ(f.column(column::Name), once);
}

TEST(MainForm, ItemsAddedSinceTheLastCloseComeLast) {
    QByteArray cells = StoredFive;
    // C2 is no longer in the stored rows, so the workbook's C2 is an item added since the last
    // close. The stored row now names a chart, Gone, that the workbook does not hold.
    cells.replace(
        R"("A5":"C2","B5":"S1","D5":1,"E5":false,"F5":"Embedded","G5":5,"H5":"C2S1")",
        R"("A5":"Gone","B5":"S1","D5":1,"E5":false,"F5":"Embedded","G5":5,"H5":"GoneS1")");
    Form f(test::hostFromJson(fiveItems(cells)));
    // Stored with the old row count plus one as its order, so it sorts after the others.
    EXPECT_EQ(f.list().cell(4, column::Key), "C2S1");
    EXPECT_EQ(f.list().cell(4, column::Order), "6");
    // An item new to the stored rows comes in checked.
    EXPECT_TRUE(f.list().isChecked(4));
}

struct EntryCase {
    // The test types its text one key at a time or pastes it whole, which changes what survives.
    // Typed "12a" leaves "12", but pasted "a12" leaves nothing.
    const char* typed;  // each character typed in turn, or pasted at once when `paste`
    bool paste;
    const char* result;
};

class SlideNumberEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SlideNumberEntry, LeavesANumberOrNothing) {
    const auto& c = GetParam();
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // Predefined mode is switched on so that the slide number box TextBox10 applies to the
    // selected row.
    f.form->OptionPredefSlides_Click();
    f.list().selectRow(1);
    auto* box = f.child<QLineEdit>("TextBox10");
    box->clear();
    if (c.paste)
        box->setText(c.typed);
    else
        QTest::keyClicks(box, c.typed);
    // Typing drops letters, spaces and the minus sign but keeps the decimal point, so "2.5" stays
    // and "-4" becomes "4". A paste with any such character leaves the box empty.
    EXPECT_EQ(box->text(), c.result) << c.typed;
    // The filtered box text is mirrored into the selected row's Slide cell.
    EXPECT_EQ(f.list().cell(1, column::Slide), c.result) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(MainForm, SlideNumberEntry,
                         ::testing::Values(EntryCase{"12a", false, "12"},
                                           EntryCase{"a12", true, ""}, EntryCase{" 7 ", false, "7"},
                                           EntryCase{"-", false, ""},
                                           EntryCase{"2.5", false, "2.5"},
                                           EntryCase{"-4", false, "4"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(MainForm, CaptionGoesToTheSelectedRowOnly) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // A caption typed in SlideTitle goes only into row 3, the selected row. Row 0 keeps its stored
    // caption "third".
    f.list().selectRow(3);
    f.child<QLineEdit>("SlideTitle")->setText("Margin by region");
    EXPECT_EQ(f.list().cell(3, column::Caption), "Margin by region");
    EXPECT_EQ(f.list().cell(0, column::Caption), "third");
}

TEST(MainForm, HelpIconsShowTheirTexts) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // Index 2 picks both the help text and the icon. The HelpForm window must be visible
    // afterwards, and the form holds four help texts.
    f.form->HelpMe_Click(2);
    auto* help = f.form->findChild<QWidget*>("HelpForm");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(f.form->helpTexts().at(2).left(40), " In its default mode, Corvane exports th");
    EXPECT_TRUE(f.form->helpTexts().at(0).contains("\r\n\r\n1. For documentation purpose"));
    EXPECT_EQ(f.form->helpTexts().size(), 4u);
}

TEST(MainForm, DestinationChangesKeepTheFormatCode) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    auto* linked = f.child<QRadioButton>("OptionFormat_3");
    // Choosing the linked-format option, code 3, stores 3 in pasteFormat.
    linked->click();
    EXPECT_EQ(f.t.state.pasteFormat, 3);
    auto* knob = f.child<chrome::SwitchKnob>("SwitchKnob4");
    // In PDF mode the linked option is disabled but pasteFormat keeps 3, the knob turns red and
    // the file box shows a single space.
    knob->setPosition(3);  // PDF
    EXPECT_FALSE(linked->isEnabled());
    EXPECT_TRUE(f.child<QRadioButton>("OptionFormat_0")->isEnabled());
    EXPECT_EQ(f.t.state.pasteFormat, 3);
    EXPECT_EQ(knob->color(), QColor(255, 0, 0));
    EXPECT_EQ(f.child<QLineEdit>("Text2")->text(), " ");
    EXPECT_EQ(f.child<QRadioButton>("OptionNewSlides")->text(), "Paste to new created pages");
    knob->setPosition(0);
    EXPECT_TRUE(linked->isEnabled());
    // Back on PowerPoint the box shows the presentation's name with a trailing space, not its full
    // path as at load.
    EXPECT_EQ(f.child<QLineEdit>("Text2")->text(), "D.pptx ");
    knob->setPosition(1);  // no word processor on this desktop
    EXPECT_EQ(f.child<QLineEdit>("Text2")->text(), "-none-");
    // For image files the new-slides option reads "image files", and predefined slides are
    // disabled.
    knob->setPosition(4);
    EXPECT_EQ(f.child<QRadioButton>("OptionNewSlides")->text(), "Paste to new created image files");
    EXPECT_FALSE(f.child<QRadioButton>("OptionPredefSlides")->isEnabled());
}

struct PredefinedCase {
    QStringList slides;  // for the rows C3, Pie, C1 (checked) in list order
    int count;
    bool warned;
};

class PredefinedLaunch : public ::testing::TestWithParam<PredefinedCase> {};

TEST_P(PredefinedLaunch, CountsAndWarns) {
    const auto& c = GetParam();
    Form f(test::hostFromJson(fiveItems(StoredFive)));  // five slides
    // Predefined mode plus checking row 1 (Pie) makes rows 0 to 2 the checked ones. Row 4 is C2,
    // which stays unchecked, so its slide 1 does not count.
    f.child<QRadioButton>("OptionPredefSlides")->click();
    f.list().setChecked(1, true);
    for (int i = 0; i < 3; ++i) f.list().setCell(i, column::Slide, c.slides[i]);
    f.list().setCell(4, column::Slide, "1");  // unchecked: not counted
    // The PowerPoint dialog opens even when a warning is set. The count and warning follow the
    // same rounding as countPredefinedSlides: "5.5" becomes 6, above the 5 slides, so it warns,
    // while "4.5" becomes 4 and "2.5" becomes 2. A blank slide is not counted, which gives 2 in
    // the last three cases.
    f.child<QAbstractButton>("PasteIT")->click();
    EXPECT_EQ(f.exports.calls, QStringList({"powerPointDialog"}));
    EXPECT_EQ(f.t.state.exportCount, c.count);
    EXPECT_EQ(!f.t.state.slideNumberWarning.isEmpty(), c.warned);
    if (c.warned) {
        EXPECT_EQ(f.t.state.slideNumberWarning,
                  "At least one Slide Number in the list is greater\rthan the number of slides in "
                  "the PowerPoint "
                  "file.\rExport can't take place ");
    }
}

INSTANTIATE_TEST_SUITE_P(MainForm, PredefinedLaunch,
                         ::testing::Values(PredefinedCase{{"2", "9", "4"}, 3, true},
                                           PredefinedCase{{"2", "5", "4"}, 3, false},
                                           PredefinedCase{{"2", "", "4"}, 2, false},
                                           PredefinedCase{{"5.5", "2.5", ""}, 2, true},
                                           PredefinedCase{{"4.5", "2.5", ""}, 2, false}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(MainForm, ContinueOpensTheDestinationsDialogWithTheCount) {
    // Positions 0 to 4 of the knob map to the PowerPoint, Word, web, PDF and image-file dialogs.
    // The count is the 2 checked rows (C3, C1). It is not checked for Word.
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    auto* knob = f.child<chrome::SwitchKnob>("SwitchKnob4");
    const char* dialogs[5] = {"powerPointDialog", "wordExport", "webDialog", "pdfDialog",
                              "imageFilesDialog"};
    for (int d = 0; d < 5; ++d) {
        knob->setPosition(d);
        f.child<QAbstractButton>("PasteIT")->click();
        EXPECT_EQ(f.exports.calls.last(), dialogs[d]);
        if (d != 1) {
            EXPECT_EQ(f.exports.lastCount, 2) << d;
        }
    }
}

// What an export sees of the form: its rows and mode while it is open, and nothing it could
// reach through once the form has gone.
TEST(MainForm, ExportsSeeTheOpenFormAndNothingOnceItHasGone) {
    // formForExports gives nullptr while the form is hidden and a view once it is shown again. The
    // view reads the live list and mode, and setActiveFile writes to Text2.
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    f.form->hide();
    EXPECT_EQ(mainform::formForExports(f.form), nullptr);
    f.form->show();
    const auto view = mainform::formForExports(f.form);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->list().rowCount(), 5);
    EXPECT_EQ(view->list().row(0).key(), f.list().cell(0, column::Key));
    EXPECT_FALSE(view->predefinedSlides());
    f.child<QRadioButton>("OptionPredefSlides")->click();
    EXPECT_TRUE(view->predefinedSlides());
    view->setActiveFile(QStringLiteral("Deck.pptx"));
    EXPECT_EQ(f.child<QLineEdit>("Text2")->text(), QStringLiteral("Deck.pptx"));

    QPointer<UserformObj> form = f.form;
    // unload schedules the form's deletion. Clearing f.form keeps the Form's destructor from
    // deleting it a second time. Delivering the DeferredDelete events then destroys it, which the
    // QPointer confirms.
    view->unload();
    f.form = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form.isNull());
    // Once the form is gone the view reports an empty list and no predefined mode. The calls after
    // this must be harmless, since they have no form to act on.
    EXPECT_EQ(view->list().rowCount(), 0);
    EXPECT_FALSE(view->predefinedSlides());
    view->minimise();
    view->restore();
    view->setActiveFile(QStringLiteral("Other.pptx"));
    view->unload();
}

TEST(MainForm, PredefinedModeGreysRowsWithoutSlideNumbers) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // In predefined mode a checked row shows grey when it has no slide number, and C3 is such a
    // row. Returning to new slides gives it the button text colour again.
    f.child<QRadioButton>("OptionPredefSlides")->click();
    const int c1 = f.rowOf("C1S1"), c3 = f.rowOf("C3S2");
    EXPECT_EQ(f.list().rowColor(c1), mainform::colors::buttonText());  // checked, slide 4
    EXPECT_EQ(f.list().rowColor(c3), mainform::colors::Grey);          // checked, no slide
    f.child<QRadioButton>("OptionNewSlides")->click();
    EXPECT_EQ(f.list().rowColor(c3), mainform::colors::buttonText());
}

TEST(MainForm, AnimationsReachTheirLimits) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // Each loop is capped at 100 ticks, so an animation that never stops fails the test instead of
    // hanging it. Timer 2 widens the preview to 4296 twips and then turns itself off. Timer 4
    // opens the slide panel to 3135 and closes it to 0, and timer 5 opens the caption panel from 0
    // to 3615.
    EXPECT_TRUE(f.form->timerEnabled(2));
    for (int i = 0; i < 100 && f.form->timerEnabled(2); ++i) f.form->Timer1_Timer(2);
    EXPECT_EQ(f.form->previewWidthTwips(), 4296);
    EXPECT_FALSE(f.form->timerEnabled(2));
    f.form->OptionPredefSlides_Click();
    for (int i = 0; i < 100 && f.form->timerEnabled(4); ++i) f.form->Timer1_Timer(4);
    EXPECT_EQ(f.form->slidePanelWidthTwips(), 3135);
    f.form->OptionNewSlides_Click();
    for (int i = 0; i < 100 && f.form->timerEnabled(4); ++i) f.form->Timer1_Timer(4);
    EXPECT_EQ(f.form->slidePanelWidthTwips(), 0);
    f.form->AddCaption_Click();
    EXPECT_EQ(f.form->captionPanelWidthTwips(), 0);
    for (int i = 0; i < 100 && f.form->timerEnabled(5); ++i) f.form->Timer1_Timer(5);
    EXPECT_EQ(f.form->captionPanelWidthTwips(), 3615);
}

TEST(MainForm, PreviewShowsTheClickedItem) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // Covers a chart sheet, a chart on S1 and a chart on S2. Each click must yield a preview
    // without any message, and SlideTitle ends up with the last row's caption, "third".
    for (const QString key : {"{Chart Sheet}Pie", "C1S1", "C3S2"}) {
        f.form->listCharts_ItemClick(f.rowOf(key));
        EXPECT_FALSE(f.form->preview().isNull()) << key.toStdString();
    }
    EXPECT_TRUE(f.t.prompt.messages().empty());
    EXPECT_EQ(f.child<QLineEdit>("SlideTitle")->text(), "third");
}

TEST(MainForm, PreviewRefusesMultipleSelection) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // Clicking the two-area Pair after C1 clears the preview and shows one exclamation message.
    // The caption box then shows Pair's own empty caption.
    f.form->listCharts_ItemClick(f.rowOf("C1S1"));
    f.form->listCharts_ItemClick(f.rowOf("PairS1"));
    EXPECT_TRUE(f.form->preview().isNull());
    ASSERT_EQ(f.t.prompt.messages().size(), 1u);
    EXPECT_EQ(f.t.prompt.messages()[0].text,
              "Corvane does not support multiple selection. This item could not be pasted");
    EXPECT_EQ(f.t.prompt.messages()[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(f.child<QLineEdit>("SlideTitle")->text(), "");  // the boxes show the row's own
}

TEST(MainForm, ExpressPasteSelectsTheItemAndExports) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    f.list().selectRow(f.rowOf("C1S1"));
    // With PowerPoint as the destination, express paste exports the selection with format 0, and
    // the workbook has C1 selected at that moment.
    f.form->PasteExpressDisplayed();
    EXPECT_EQ(f.exports.calls, QStringList({"selectionToPowerPoint0"}));
    EXPECT_EQ(f.exports.selectedAtExport, QStringList({"C1"}));
    f.child<chrome::SwitchKnob>("SwitchKnob4")->setPosition(3);
    // The count staying at 1 shows that the PDF destination started no export.
    f.form->PasteExpressDisplayed();  // PDF: the selection only
    EXPECT_EQ(f.exports.calls.size(), 1);
}

TEST(MainForm, CloseWritesTheListBackForTheNextOpen) {
    auto f = std::make_unique<Form>(test::hostFromJson(fiveItems(StoredFive)));
    auto& list = f->list();
    // Two Ups bring C1 from row 2 to row 0. The caption then lands on row 1 (now C3) and the slide
    // on row 3 (Pair).
    list.selectRow(2);  // C1 to the top
    f->form->Up_Click();
    f->form->Up_Click();
    list.setCell(1, column::Caption, "now captioned");
    list.setCell(3, column::Slide, "7");
    // Screen updating is turned off so the test can check that closing turns it back on.
    f->t.state.office.excel->setScreenUpdating(false);
    f->close();
    auto& ctx = f->t.state.office;
    EXPECT_TRUE(ctx.excel->screenUpdating());
    EXPECT_TRUE(ctx.excel->displayAlerts());
    const auto stored = statesheet::readStoredRows(*ctx.workbook);
    ASSERT_EQ(stored.size(), 5u);
    // The stored order is renumbered 1 to 5 from list positions, and Pair is written unchecked
    // although it was stored checked.
    EXPECT_EQ(stored[0].key, "C1S1");
    EXPECT_EQ(stored[0].order, "1");
    EXPECT_EQ(stored[1].caption, "now captioned");
    EXPECT_EQ(stored[3].slide, "7");
    EXPECT_FALSE(stored[3].checked);  // the pair stays unchecked
    EXPECT_EQ(stored[4].order, "5");

    // The host's state, including the state sheet written by close, is dumped to JSON and loaded
    // by a second Form, which must show the same order, caption and slide.
    Form again(test::hostFromJson(test::dump(*f->t.host)));
    EXPECT_EQ(again.column(column::Key),
              QStringList({"C1S1", "C3S2", "{Chart Sheet}Pie", "PairS1", "C2S1"}));
    EXPECT_EQ(again.list().cell(1, column::Caption), "now captioned");
    EXPECT_EQ(again.list().cell(3, column::Slide), "7");
}

// ---- the rules checked one by one through the window

// Lays the windows out as the event loop would, without running what earlier tests queued.
void settleLayouts() {
    // Delivers only layout requests, so other events queued by earlier steps stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Runs a panel animation to its end, as its timer would.
void finish(UserformObj& form, int timer) {
    // Capped at 200 ticks, so a timer that never turns off leaves the loop instead of hanging.
    for (int i = 0; i < 200 && form.timerEnabled(timer); ++i) form.Timer1_Timer(timer);
}

QPoint rowCentre(mainform::ListCharts& list, int row) {
    return list.visualItemRect(list.rowItem(row)).center();
}

// Where the style draws the row's check box.
QPoint checkBoxCentre(mainform::ListCharts& list, int row) {
    // Builds a view-item style option with a check indicator, text and icon, so the style places
    // the check box as it would for this row. The icon size falls back to 16 by 16 when the view
    // has none set.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualRect(list.model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                      QStyleOptionViewItem::HasDecoration;
    option.decorationSize = list.iconSize().isValid() ? list.iconSize() : QSize(16, 16);
    option.widget = &list;
    return list.style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list)
        .center();
}

QImage clipboardImage(test::TestRun& t) {
    // Returns a null image when the clipboard holds no picture.
    auto picture = t.host->clipboard().picture(office::Clipboard::Format::Any);
    return picture ? picture->bitmap : QImage();
}

struct ExpressCase {
    const char* key;
    int destination;
    const char* export_;
    const char* selected;  // what the workbook had selected when the export ran
};

class ExpressPasteOtherSheet : public ::testing::TestWithParam<ExpressCase> {};

// The user works on S2 with B2:C3 selected; the previewed item lives elsewhere.
TEST_P(ExpressPasteOtherSheet, ExportsTheShownItemAndGivesTheSelectionBack) {
    // S2 is made the active sheet with B2:C3 selected, while the clicked item lives on S1 or is
    // the chart sheet. The double-click on the preview starts the express export. Afterwards the
    // workbook must be back on S2 with the same range selected, reported as the absolute
    // $B$2:$C$3.
    const auto& c = GetParam();
    QByteArray desktop = fiveItems(StoredFive);
    desktop.replace(R"("activeSheet":"S1",)",
                    R"("activeSheet":"S2","selection":{"kind":"range","address":"B2:C3"},)");
    Form f(test::hostFromJson(desktop));
    f.child<chrome::SwitchKnob>("SwitchKnob4")->setPosition(c.destination);
    QTest::mouseClick(f.list().viewport(), Qt::LeftButton, {}, rowCentre(f.list(), f.rowOf(c.key)));
    QTest::mouseDClick(f.child<QLabel>("imgChart"), Qt::LeftButton);

    EXPECT_EQ(f.exports.calls, QStringList({c.export_}));
    EXPECT_EQ(f.exports.selectedAtExport, QStringList({c.selected}));
    EXPECT_TRUE(f.t.prompt.messages().empty());
    auto wb = f.t.state.office.workbook;
    EXPECT_EQ(wb->activeSheet()->name(), "S2");
    const auto sel = f.t.state.office.excel->selection();
    ASSERT_TRUE(sel.range);
    EXPECT_EQ(sel.range->address(), "$B$2:$C$3");
}

INSTANTIATE_TEST_SUITE_P(MainForm, ExpressPasteOtherSheet,
                         ::testing::Values(ExpressCase{"C1S1", 0, "selectionToPowerPoint0", "C1"},
                                           ExpressCase{"C1S1", 1, "selectionToWord0", "C1"},
                                           ExpressCase{"{Chart Sheet}Pie", 4,
                                                       "selectionToImageFile", "Pie"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(MainForm, ExpressPasteOfAChartGoneSinceLoadExportsNothing) {
    // C2 is the second chart on S1, and it is removed after the load, so the row still names it.
    // Double-clicking the preview then exports nothing and shows one message.
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    f.list().selectRow(f.rowOf("C2S1"));
    auto s1 = f.t.state.office.workbook->worksheet("S1");
    s1->chartObjects()[1]->remove();
    f.form->imgChart_DblClick();
    EXPECT_TRUE(f.exports.calls.isEmpty());
    EXPECT_EQ(f.t.prompt.texts(),
              QStringList({"This item could not be found in the workbook any more."}));
}

struct RowChange {
    const char* how;
    std::function<void(Form&)> act;
};

class CurrentRowChange : public ::testing::TestWithParam<RowChange> {};

// The boxes always belong to the row they show: typing never lands on another row.
TEST_P(CurrentRowChange, FillsTheBoxesFromTheNewRow) {
    // The act moves the current row by keys, by a click or by a header sort. The boxes must then
    // show that row's caption and slide, and a typed "!" must change only that row's caption.
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    f.child<QRadioButton>("OptionPredefSlides")->click();
    auto* caption = f.child<QLineEdit>("SlideTitle");
    auto* slide = f.child<QLineEdit>("TextBox10");
    QTest::mouseClick(f.list().viewport(), Qt::LeftButton, {}, rowCentre(f.list(), 0));
    ASSERT_EQ(caption->text(), "third");

    GetParam().act(f);
    const int row = f.list().selectedRow();
    const QStringList before = f.column(column::Caption);
    EXPECT_EQ(caption->text(), f.list().cell(row, column::Caption)) << GetParam().how;
    EXPECT_EQ(slide->text(), f.list().cell(row, column::Slide)) << GetParam().how;

    QTest::keyClicks(caption, "!");
    QStringList expected = before;
    expected[row] += "!";
    EXPECT_EQ(f.column(column::Caption), expected) << GetParam().how;
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, CurrentRowChange,
    ::testing::Values(RowChange{"down twice",
                                [](Form& f) {
                                    QTest::keyClick(&f.list(), Qt::Key_Down);
                                    QTest::keyClick(&f.list(), Qt::Key_Down);
                                }},
                      RowChange{"end", [](Form& f) { QTest::keyClick(&f.list(), Qt::Key_End); }},
                      RowChange{"click",
                                [](Form& f) {
                                    QTest::mouseClick(f.list().viewport(), Qt::LeftButton, {},
                                                      rowCentre(f.list(), 2));
                                }},
                      RowChange{"sort",
                                [](Form& f) {
                                    auto* header = f.list().header();
                                    // Clicks 5 pixels into the Sheet header section, halfway down,
                                    // which sorts by sheet.
                                    QTest::mouseClick(
                                        header->viewport(), Qt::LeftButton, {},
                                        QPoint(header->sectionViewportPosition(column::Sheet) + 5,
                                               header->height() / 2));
                                }}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(MainForm, ACheckBoxClickOnlyChecks) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    auto& list = f.list();
    // Clicking the row's centre selects C1 and previews it. The preview and clipboard images are
    // kept for comparison at the end.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(list, f.rowOf("C1S1")));
    const int current = list.selectedRow();
    const QImage preview = f.form->preview().toImage(), clipboard = clipboardImage(f.t);
    ASSERT_FALSE(preview.isNull());

    const int c2 = f.rowOf("C2S1");
    // Clicking just the check box checks C2 and recounts, and clicking Pair's box is refused with
    // one message. Neither click moves the selection, changes the preview or copies to the
    // clipboard.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkBoxCentre(list, c2));
    EXPECT_TRUE(list.isChecked(c2));
    EXPECT_EQ(f.child<QLabel>("NbChecked")->text(), "3 Items checked");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkBoxCentre(list, f.rowOf("PairS1")));
    EXPECT_FALSE(list.isChecked(f.rowOf("PairS1")));
    EXPECT_EQ(f.t.prompt.texts(), QStringList({"You can't check a multiple range"}));

    EXPECT_EQ(list.selectedRow(), current);
    EXPECT_EQ(f.form->preview().toImage(), preview);
    EXPECT_EQ(clipboardImage(f.t), clipboard);
}

// Every panel, label and badge shows whole when it is open.
TEST(MainForm, PanelsAndBadgesShowTheirTextsWhole) {
    // The predefined panel is opened fully and the layouts settled, then each text box, label and
    // panel must be at least its minimum hinted size.
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    f.child<QRadioButton>("OptionPredefSlides")->click();
    finish(*f.form, 4);
    settleLayouts();
    auto* box = f.child<QLineEdit>("TextBox10");
    EXPECT_GE(box->height(), box->minimumSizeHint().height());
    auto* label = f.child<QLabel>("SlideNbLabel");
    ASSERT_TRUE(label);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    for (const char* panel : {"TitlesFrame", "SlideNb"}) {
        auto* p = f.child<QGroupBox>(panel);
        EXPECT_GE(p->width(), p->minimumSizeHint().width()) << panel;
        EXPECT_GE(p->height(), p->minimumSizeHint().height()) << panel;
    }

    // Badges: the label fits, and its text stands out from the badge's colour.
    auto contrast = [](QRgb a, QRgb b) {
        // Computes the relative luminance of a colour, with each channel linearised from 0 to 255.
        // The contrast ratio is the lighter luminance plus 0.05 over the darker plus 0.05, so
        // black on white gives 1.05 / 0.05 = 21.
        auto l = [](QRgb c) {
            auto ch = [](int v) {
                const double x = v / 255.0;
                return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * ch(qRed(c)) + 0.7152 * ch(qGreen(c)) + 0.0722 * ch(qBlue(c));
        };
        const double x = l(a), y = l(b);
        return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
    };
    auto* knob = f.child<chrome::SwitchKnob>("SwitchKnob4");
    for (int d : {1, 2, 3, 4, 0}) {
        knob->setPosition(d);
        finish(*f.form, 1);
        settleLayouts();
        // The badge for knob position d is named Image1_ followed by d + 1, so position 3 shows
        // Image1_4.
        auto* badge = f.child<QLabel>(QStringLiteral("Image1_%1").arg(d + 1).toLatin1());
        ASSERT_TRUE(badge->isVisible());
        EXPECT_LE(badge->fontMetrics().horizontalAdvance(badge->text()),
                  badge->contentsRect().width())
            << d;
        const QImage image = badge->grab().toImage();
        // The pixel at (3,3) is taken as the badge's colour, and a 3-pixel border is skipped. best
        // starts at 1, the lowest possible ratio, so at least one pixel must reach 4.5 against the
        // background.
        const QRgb background = image.pixel(3, 3);
        double best = 1;
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                best = std::max(best, contrast(background, image.pixel(x, y)));
        EXPECT_GE(best, 4.5) << d;
    }
}

TEST(MainForm, ModeAndDestinationChangesKeepTheWindowWidth) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // The width is taken after layout settles. Changing the format, the mode and every destination
    // must leave it unchanged once each panel animation has finished.
    settleLayouts();
    const int width = f.form->width();
    auto* knob = f.child<chrome::SwitchKnob>("SwitchKnob4");
    f.child<QRadioButton>("OptionFormat_3")->click();
    f.child<QRadioButton>("OptionPredefSlides")->click();
    finish(*f.form, 4);
    settleLayouts();
    EXPECT_EQ(f.form->width(), width) << "predefined slides";
    for (int d : {1, 2, 3, 4, 0}) {
        knob->setPosition(d);
        finish(*f.form, 1);
        finish(*f.form, 4);
        settleLayouts();
        EXPECT_EQ(f.form->width(), width) << d;
    }
}

TEST(MainForm, LoadShowsTheSelectedModeBold) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    // After load, the selected mode, new slides, is shown bold and the other mode is not.
    EXPECT_TRUE(f.child<QRadioButton>("OptionNewSlides")->font().bold());
    EXPECT_FALSE(f.child<QRadioButton>("OptionPredefSlides")->font().bold());
}

TEST(MainForm, PreviewKeepsTheItemsProportions) {
    Form f(test::hostFromJson(fiveItems(StoredFive)));
    auto* img = f.child<QLabel>("imgChart");
    for (const QString key : {"C1S1", "{Chart Sheet}Pie"}) {
        QTest::mouseClick(f.list().viewport(), Qt::LeftButton, {},
                          rowCentre(f.list(), f.rowOf(key)));
        // The preview is scaled to fit its room: one side fills the room, neither side exceeds it,
        // and the width-to-height ratio stays within 0.03 of the source's.
        finish(*f.form, 2);
        const QSize source = f.form->preview().size();
        const QSize shown = img->pixmap().size();
        const QSize room = img->contentsRect().size();
        ASSERT_FALSE(shown.isEmpty()) << key.toStdString();
        EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height())
            << key.toStdString();
        EXPECT_LE(shown.width(), room.width());
        EXPECT_LE(shown.height(), room.height());
        EXPECT_NEAR(double(shown.width()) / shown.height(),
                    double(source.width()) / source.height(), 0.03)
            << key.toStdString();
    }
}

TEST(MainForm, AMultiAreaRangeSelectedAtLoadIsNotPreviewed) {
    // Stored rows 1 and 4 are swapped so that the two-area Pair is the row selected at load. It
    // gets no preview and, unlike a click on it, no message.
    QByteArray cells = StoredFive;  // the pair stored first: the row selected at load
    cells.replace(
        R"("A1":"C3","B1":"S2","D1":2,"E1":true,"F1":"Embedded","G1":1,"H1":"C3S2","T1":"third")",
        R"("A1":"Pair","B1":"S1","D1":1,"E1":true,"F1":"Range","G1":1,"H1":"PairS1")");
    cells.replace(R"("A4":"Pair","B4":"S1","D4":1,"E4":true,"F4":"Range","G4":4,"H4":"PairS1")",
                  R"("A4":"C3","B4":"S2","D4":2,"E4":true,"F4":"Embedded","G4":4,"H4":"C3S2")");
    Form f(test::hostFromJson(fiveItems(cells)));
    ASSERT_EQ(f.list().cell(f.list().selectedRow(), column::Key), "PairS1");
    EXPECT_TRUE(f.form->preview().isNull());
    EXPECT_TRUE(f.t.prompt.messages().empty());
}

// The stored rows with the single-area range Pair first: the row selected at load.
QByteArray pairFirst(const QByteArray& stateCells) {
    // Puts Pair first as the load-time selection, as above, and also points the name at the single
    // area A1:B2, so this time it can be previewed.
    QByteArray cells = stateCells;
    cells.replace(
        R"("A1":"C3","B1":"S2","D1":2,"E1":true,"F1":"Embedded","G1":1,"H1":"C3S2","T1":"third")",
        R"("A1":"Pair","B1":"S1","D1":1,"E1":true,"F1":"Range","G1":1,"H1":"PairS1")");
    cells.replace(R"("A4":"Pair","B4":"S1","D4":1,"E4":true,"F4":"Range","G4":4,"H4":"PairS1")",
                  R"("A4":"C3","B4":"S2","D4":2,"E4":true,"F4":"Embedded","G4":4,"H4":"C3S2")");
    QByteArray desktop = fiveItems(cells);
    desktop.replace("=S1!$A$1:$A$2,S1!$B$1:$B$2", "=S1!$A$1:$B$2");
    return desktop;
}

// The filled form is complete before its first preview, which follows on the next turn.
TEST(MainForm, FirstPreviewFollowsTheFilledForm) {
    // Without the first preview the list, count, splash and open flag are all in place, while the
    // preview and clipboard are still empty. The next turn of the event loop fills both.
    Form f(test::hostFromJson(pairFirst(StoredFive)), false);
    EXPECT_EQ(f.column(column::Key),
              QStringList({"PairS1", "{Chart Sheet}Pie", "C1S1", "C3S2", "C2S1"}));
    EXPECT_EQ(f.child<QLabel>("NbChecked")->text(), "3 Items checked!");
    EXPECT_TRUE(f.splashClosed);
    EXPECT_TRUE(f.t.state.mainFormOpen);
    EXPECT_TRUE(f.form->preview().isNull());
    EXPECT_TRUE(clipboardImage(f.t).isNull());

    f.showFirstPreview();
    EXPECT_FALSE(f.form->preview().isNull());
    EXPECT_FALSE(clipboardImage(f.t).isNull());
    EXPECT_TRUE(f.t.prompt.messages().empty());
}

struct BeforeFirstPreview {
    const char* what;
    std::function<void(Form&)> act;
};

class FirstPreview : public ::testing::TestWithParam<BeforeFirstPreview> {};

// Whatever happens between the filled form and its preview, the form stays as loaded, nothing is
// said and the item selected at load is not copied: a failure of the preview ends the load, whose
// other steps are done by then.
TEST_P(FirstPreview, KeepsTheLoadedFormWithoutAWord) {
    // act runs between the load and the queued first preview. Afterwards there must be no message
    // and no picture on the clipboard. When the form has been closed or hidden, nothing more about
    // it is checked.
    const auto& c = GetParam();
    Form f(test::hostFromJson(pairFirst(StoredFive)), false);
    const QStringList keys = f.column(column::Key);
    QPointer<UserformObj> form = f.form;
    c.act(f);
    f.showFirstPreview();

    EXPECT_TRUE(f.t.prompt.messages().empty()) << c.what;
    EXPECT_TRUE(clipboardImage(f.t).isNull()) << c.what;
    if (!form || !form->isVisible()) return;
    EXPECT_EQ(f.column(column::Key), keys) << c.what;
    EXPECT_TRUE(f.t.state.mainFormOpen) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, FirstPreview,
    ::testing::Values(
        // The range's sheet is gone from the workbook: the office refuses the copy.
        BeforeFirstPreview{"sheet deleted",
                           [](Form& f) { f.t.state.office.workbook->worksheet("S1")->remove(); }},
        BeforeFirstPreview{"form closed", [](Form& f) { f.close(); }},
        // A click's preview takes the first one's place: nothing is copied after it.
        BeforeFirstPreview{"row clicked",
                           [](Form& f) {
                               f.form->listCharts_ItemClick(f.rowOf("C1S1"));
                               // The click's own preview copies to the clipboard, which is cleared
                               // here so that the test checks only what the first preview leaves.
                               f.t.host->clipboard().clear();
                           }}),
    [](const auto& info) { return std::to_string(info.index); });

// A chart sheet is active and the workbook's second sheet is a hidden worksheet.
TEST(MainForm, ChartSheetActiveBesideAHiddenSheetLoadsAndKeepsTheStoredRows) {
    // The chart sheet Pie is active, the worksheet Hid has visible 0, and the state sheet holds
    // rows for C1 and Pie. The form must load both rows in stored order, leave Pie active and keep
    // the state sheet at xlSheetVeryHidden. After close the sheet is still very hidden and the
    // caption "kept" is written back.
    Form f(test::hostFromJson(R"({"excel":{"activeWorkbook":"B.xlsx","workbooks":[{"name":"B.xlsx",
        "activeSheet":"Pie","sheets":[
          {"name":"Pie","type":"chart","chart":{"kind":"pie","source":"S1!A1:B2"}},
          {"name":"Hid","type":"worksheet","visible":0},
          {"name":"S1","type":"worksheet","cells":{"A1":"x","B1":1,"A2":"y","B2":2},
           "charts":[{"name":"C1","topLeft":"D1","bottomRight":"F5","source":"A1:B2"}]},
          {"name":"kukukukuVovezuv","type":"worksheet","visible":2,"cells":{
            "A1":"C1","B1":"S1","D1":3,"E1":true,"F1":"Embedded","G1":1,"H1":"C1S1","T1":"kept",
            "A2":"{Chart Sheet}Pie","B2":"Pie","D2":1,"E2":false,"F2":"Chart","G2":2,
            "H2":"{Chart Sheet}Pie"}}]}]}})"));
    EXPECT_EQ(f.column(column::Key), QStringList({"C1S1", "{Chart Sheet}Pie"}));
    auto wb = f.t.state.office.workbook;
    EXPECT_EQ(wb->activeSheet()->name(), "Pie");
    EXPECT_EQ(wb->worksheet("kukukukuVovezuv")->visible(), office::xlSheetVeryHidden);
    f.close();
    const auto stored = statesheet::readStoredRows(*wb);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].caption, "kept");
    EXPECT_EQ(wb->worksheet("kukukukuVovezuv")->visible(), office::xlSheetVeryHidden);
}

}  // namespace
