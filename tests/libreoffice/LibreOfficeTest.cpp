// The program's own logic against a real, headless LibreOffice of the tests' own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XViewPane.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <functional>

#include "Soffice.h"
#include "UnoNames.h"
#include "inventory/Items.h"
#include "office/libreoffice/LibreOffice.h"
#include "platform/Prompt.h"
#include "startup/Dispatch.h"
#include "statesheet/StateSheet.h"
#include "support/Program.h"
#include "support/Recorders.h"

namespace {

using office::CellRect;
using office::Value;

// One run attached to the shared LibreOffice, on a fresh copy of a fixture workbook.
class LibreOffice : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        auto* soffice = test::Soffice::shared();
        if (!soffice) return;
        for (const QString& ext : {QStringLiteral("ods"), QStringLiteral("xlsx")})
            test::buildFixture(*soffice->session(), fixturePath(ext));
    }
    static QString fixturePath(const QString& ext) {
        return QDir(test::Soffice::shared()->folder()).filePath(QStringLiteral("fixture.") + ext);
    }

    void SetUp() override {
        soffice = test::Soffice::shared();
        if (!soffice) GTEST_SKIP() << "Skipped: " << test::Soffice::reason().toStdString();
        test::closeAll(*soffice->session());
        // Each test works on its own copy, so saves and deletions stay in it.
        path = QDir(soffice->folder())
                   .filePath(QStringLiteral("%1.%2").arg(
                       QString::fromStdString(
                           ::testing::UnitTest::GetInstance()->current_test_info()->name())
                           .replace('/', '_'),
                       QString::fromStdString(GetParam())));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(fixturePath(QString::fromStdString(GetParam())), path));
        host = office::libreoffice::makeHost(soffice->pipe());
        host->attachExcel()->openWorkbook(path);
        startup::attachOffice(*host, ctx);
        ASSERT_TRUE(ctx.workbook);
    }
    void TearDown() override {
        if (host) host->finish();
    }

    office::Sheet& sheet(const QString& name) {
        auto s = ctx.workbook->sheet(name);
        if (!s) throw std::runtime_error("no sheet " + name.toStdString());
        return *s;
    }

    test::Soffice* soffice = nullptr;
    QString path;
    std::unique_ptr<office::Host> host;
    office::OfficeContext ctx;
};

INSTANTIATE_TEST_SUITE_P(Formats, LibreOffice, ::testing::Values("ods", "xlsx"),
                         [](const auto& info) { return info.param; });

TEST_P(LibreOffice, AttachFindsTheOpenedWorkbookAndItsSheets) {
    EXPECT_EQ(ctx.workbook->name(), QFileInfo(path).fileName());
    EXPECT_EQ(ctx.workbook->fullName(), path);
    EXPECT_EQ(ctx.startSheetName, "Data");
    EXPECT_FALSE(ctx.powerPoint);  // no presentation open: Impress counts as not running

    struct Expected {
        QString name;
        int index;
        int visible;
    };
    const std::vector<Expected> expected = {{"Data", 1, office::xlSheetVisible},
                                            {"Trend", 2, office::xlSheetVisible},
                                            {"Hidden", 3, office::xlSheetVeryHidden},
                                            {"My data", 4, office::xlSheetVisible}};
    const auto sheets = ctx.workbook->sheets();
    ASSERT_EQ(sheets.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(sheets[i]->name(), expected[i].name);
        EXPECT_EQ(sheets[i]->index(), expected[i].index);
        EXPECT_EQ(sheets[i]->visible(), expected[i].visible);
        EXPECT_EQ(sheets[i]->type(), office::xlWorksheet);
    }
    // The same sheet however it is reached.
    EXPECT_EQ(ctx.workbook->sheet("Trend"), sheets[1]);
    EXPECT_EQ(ctx.workbook->activeSheet(), sheets[0]);
    EXPECT_FALSE(ctx.workbook->protectStructure());
}

// Sheets the user moves, inserts or replaces while Corvane runs: each is still found as the one
// it is, not as the sheet that used to stand at its position or under its name.
TEST_P(LibreOffice, SheetsAreFoundAsThemselvesAfterTheUserMovesThem) {
    const auto before = ctx.workbook->sheets();
    ASSERT_EQ(before.size(), 4u);
    Reference<css::sheet::XSpreadsheetDocument> doc(
        soffice->session()->desktop()->getCurrentComponent(), UNO_QUERY_THROW);
    doc->getSheets()->moveByName(ous("Trend"), 4);  // to the end
    doc->getSheets()->insertNewByName(ous("Fresh"), 0);

    auto fresh = ctx.workbook->sheet("Fresh");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->name(), "Fresh");
    EXPECT_EQ(fresh->index(), 1);
    EXPECT_NE(fresh, before[0]);
    EXPECT_EQ(ctx.workbook->sheet("Data"), before[0]);
    EXPECT_EQ(ctx.workbook->sheet("Trend"), before[1]);
    EXPECT_EQ(ctx.workbook->sheet("Trend")->index(), 5);
    EXPECT_EQ(ctx.workbook->sheet("My data"), before[3]);
    EXPECT_EQ(ctx.workbook->activeSheet(), before[0]);

    // Deleted and made again under its name at its place: the same list of names, a new sheet.
    const int at = before[3]->index() - 1;
    doc->getSheets()->removeByName(ous("My data"));
    doc->getSheets()->insertNewByName(ous("My data"), static_cast<sal_Int16>(at));
    Reference<css::sheet::XSpreadsheet> remade(doc->getSheets()->getByName(ous("My data")),
                                               UNO_QUERY_THROW);
    remade->getCellByPosition(0, 0)->setFormula(ous("remade"));
    auto found = ctx.workbook->sheet("My data");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index(), at + 1);
    EXPECT_EQ(office::toText(found->cell(1, 1)), "remade");
    EXPECT_EQ(ctx.workbook->sheets().size(), 5u);
}

TEST_P(LibreOffice, InventoryListsChartsAndNamesOfVisibleSheets) {
    // Every chart object and every name that resolves to a range, hidden sheets included.
    EXPECT_EQ(inventory::CountItems(*ctx.excel, *ctx.workbook), 4 + 5);

    inventory::ItemTable items;
    inventory::BuildItemTable(*ctx.workbook, items, {});
    QStringList got;
    for (const auto& it : items)
        got << QStringLiteral("%1|%2|%3|%4").arg(it.type, it.sheet).arg(it.sheetOrder).arg(it.key);
    QStringList charts = got.filter("Embedded|");
    QStringList ranges = got.filter("Range|");
    ranges.sort();
    EXPECT_EQ(ranges, (QStringList{"Range|Data|1|BlockData", "Range|Data|1|PairData",
                                   "Range|Data|1|TotalsData", "Range|My data|4|LocalMy data"}));
    // Charts of the visible sheets only, in the order of their sheets.
    ASSERT_EQ(charts.size(), 3);
    EXPECT_TRUE(charts[0].startsWith("Embedded|Data|1|"));
    EXPECT_TRUE(charts[1].startsWith("Embedded|Data|1|"));
    EXPECT_TRUE(charts[2].startsWith("Embedded|Trend|2|"));
    if (GetParam() == "ods") {
        EXPECT_EQ(charts, (QStringList{"Embedded|Data|1|RevenueData", "Embedded|Data|1|CostsData",
                                       "Embedded|Trend|2|LineTrend"}));
    }
}

TEST_P(LibreOffice, NamesReadAsTheProgramWritesThem) {
    const auto& cases = test::fixtureNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto n = ctx.workbook->findName(c.name);
        ASSERT_TRUE(n);
        EXPECT_TRUE(n->visible());
        if (c.areas == 0) {
            EXPECT_TRUE(n->refersTo().startsWith("=0.2")) << n->refersTo().toStdString();
            EXPECT_THROW(n->refersToRange(), office::Error);
            continue;
        }
        EXPECT_EQ(n->refersTo(), c.refersTo);
        const auto r = n->refersToRange();
        EXPECT_EQ(r.areaCount(), c.areas);
        EXPECT_EQ(r.worksheet().name(), c.sheet);
        EXPECT_EQ(r.sheet(), ctx.workbook->sheet(c.sheet));
    }
    // Read all at once, the same names and ranges.
    const inventory::NameList block(ctx.workbook->readNames());
    EXPECT_EQ(ctx.workbook->nameCount(), static_cast<int>(block.entries().size()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto* e = block.find(c.name);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->fullName, c.name);
        ASSERT_EQ(e->range.has_value(), c.areas > 0);
        if (!e->range) continue;
        EXPECT_EQ(e->range->areaCount(), c.areas);
        EXPECT_EQ(e->range->address(), ctx.workbook->findName(c.name)->refersToRange().address());
        EXPECT_EQ(e->range->sheet(), ctx.workbook->sheet(c.sheet));
    }
    // Resolved by the program's own lookup too.
    EXPECT_EQ(ctx.excel->range("Data!Block").address(), "$E$20:$F$22");
    EXPECT_TRUE(inventory::isMultiAreaRange(*ctx.workbook, "Data", "Pair"));
    EXPECT_FALSE(inventory::isMultiAreaRange(*ctx.workbook, "Data", "Totals"));
}

// Read all at once, names resolve to the cells Calc gives them, whatever form their reference
// takes: quoted sheet names, several areas, relative parts, whole columns, several sheets.
TEST_P(LibreOffice, NamesOfEveryReferenceFormResolveAsInCalc) {
    for (const QString sheet : {"Bob's", "Données"})
        test::addSheet(*soffice->session(), path, sheet);
    struct Case {
        QString sheet;  // the name's own, empty for the workbook's
        QString name;
        QString content;
        QString rangeSheet;  // empty: no range
        QString address;
    };
    const std::vector<Case> cases = {
        {{}, "Plain", "$Trend.$B$2:$C$4", "Trend", "$B$2:$C$4"},
        {{}, "Cell", "$Trend.$D$9", "Trend", "$D$9"},
        {{}, "Quote", "$'Bob''s'.$A$1:$B$2", "Bob's", "$A$1:$B$2"},
        {{}, "Accent", "$Données.$C$3", "Données", "$C$3"},
        {{}, "Spaced", "$'My data'.$B$1:$B$3~$'My data'.$D$1", "My data", "$B$1:$B$3,$D$1"},
        {{}, "Relative", "$Trend.B2:C3", "Trend", "$B$2:$C$3"},
        {{}, "Columns", "$Trend.$A:$B", "Trend", "$A:$B"},
        {{}, "TwoSheets", "$Trend.$A$1~$Data.$A$1", {}, {}},
        {{}, "Through", "$Trend.$A$1:$Data.$B$2", {}, {}},
        {{}, "Formula", "$Trend.$A$1*2", {}, {}},
        {"Bob's", "Own", "$'Bob''s'.$E$5", "Bob's", "$E$5"},
    };
    for (const auto& c : cases)
        test::addName(*soffice->session(), path, c.sheet, c.name, c.content);
    const inventory::NameList block(ctx.workbook->readNames());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto* e =
            block.find(c.sheet.isEmpty() ? c.name : office::quoteSheetName(c.sheet) + '!' + c.name);
        ASSERT_TRUE(e);
        ASSERT_EQ(e->range.has_value(), !c.rangeSheet.isEmpty());
        if (!e->range) continue;
        EXPECT_EQ(e->range->worksheet().name(), c.rangeSheet);
        EXPECT_EQ(e->range->sheet(), ctx.workbook->sheet(c.rangeSheet));
        EXPECT_EQ(e->range->address(), c.address);
    }
}

// Names read before the program adds a sheet, adds or replaces a name or renames a sheet are
// read again as they now are.
TEST_P(LibreOffice, NamesFollowTheProgramsOwnChanges) {
    auto& wb = *ctx.workbook;
    ASSERT_TRUE(wb.findName("Totals"));
    wb.addVeryHiddenWorksheet("Extra");
    wb.addName("Fresh", "=Trend!R2C1:R3C2");
    wb.addName("Totals", "=Data!R2C2");
    sheet("My data").setName("Mine");
    QStringList got;
    for (const auto& e : wb.readNames())
        got << e.fullName + '=' +
                   (e.range ? e.range->worksheet().name() + '!' + e.range->address()
                            : QStringLiteral("-"));
    got.sort();
    EXPECT_EQ(got, (QStringList{"Data!Block=Data!$E$20:$F$22", "Fresh=Trend!$A$2:$B$3",
                                "HiddenRef=Hidden!$A$1:$A$3", "Mine!Local=Mine!$A$1:$A$2",
                                "Pair=Data!$A$1:$A$2,$C$1:$C$2", "Rate=-", "Totals=Data!$B$2"}));
}

TEST_P(LibreOffice, CellsKeepTextNumbersAndFormats) {
    auto& data = sheet("Data");
    EXPECT_EQ(data.cell(1, 1), Value(QString("Region")));
    EXPECT_EQ(data.cell(2, 2), Value(12.5));
    EXPECT_EQ(data.cell(30, 30), Value());
    EXPECT_EQ(sheet("My data").cell(1, 1), Value(QString("00123")));

    // Written, then read back the way the state sheet does.
    auto& mine = sheet("My data");
    mine.setNumberFormat(CellRect{1, 3, office::MaxRows, 4}, "@");
    mine.setNumberFormat(CellRect{1, 5, office::MaxRows, 5}, "0");
    mine.write(3, 3,
               {{Value(QString("007")), Value(QString("=1+1")), Value(true)},
                {Value(QString("x")), Value(), Value(2.0)}});
    EXPECT_EQ(mine.read(CellRect{3, 3, 4, 5}),
              (office::Grid{{Value(QString("007")), Value(QString("=1+1")), Value(1.0)},
                            {Value(QString("x")), Value(), Value(2.0)}}));
    EXPECT_TRUE(office::toBool(mine.cell(3, 5)));
    EXPECT_EQ(mine.numberFormat(3, 3), "@");
    EXPECT_EQ(mine.numberFormat(3, 5), "0");
    EXPECT_EQ(mine.numberFormat(10, 10), "General");

    // Rows of different lengths touch nothing beyond themselves.
    mine.write(10, 1, {{Value(QString("a"))}, {Value(QString("b")), Value(QString("c"))}});
    EXPECT_EQ(
        mine.read(CellRect{10, 1, 11, 2}),
        (office::Grid{{Value(QString("a")), Value()}, {Value(QString("b")), Value(QString("c"))}}));
    // Off the sheet: refused, not cut short.
    EXPECT_THROW(mine.write(office::MaxRows, 1, {{Value(1.0)}, {Value(2.0)}}), office::Error);
}

TEST_P(LibreOffice, RegionsUsedRangeAndRowDeletion) {
    auto& data = sheet("Data");
    EXPECT_EQ(data.currentRegion(3, 2), (CellRect{1, 1, 5, 3}));
    EXPECT_EQ(data.usedRange(), (CellRect{1, 1, 22, 6}));
    auto empty = ctx.workbook->addWorksheet();
    EXPECT_EQ(empty->usedRange(), std::nullopt);
    EXPECT_EQ(empty->index(), 1);  // before the active sheet, and active now
    EXPECT_EQ(ctx.workbook->activeSheet(), empty);

    // Rows 2 and 4 go: South and West remain under the header.
    data.deleteRows({CellRect{2, 1, 2, 1}, CellRect{4, 1, 4, 1}});
    EXPECT_EQ(data.read(CellRect{1, 1, 4, 1}), (office::Grid{{Value(QString("Region"))},
                                                             {Value(QString("South"))},
                                                             {Value(QString("West"))},
                                                             {Value()}}));
    // A name below the deleted rows follows them.
    EXPECT_EQ(ctx.workbook->findName("Data!Block")->refersTo(), "=Data!$E$18:$F$20");
}

TEST_P(LibreOffice, ChartObjectsSitOverTheirCells) {
    const auto charts = sheet("Data").chartObjects();
    ASSERT_EQ(charts.size(), 2u);
    // "Revenue" was placed at 120 mm x 10 mm, 80 mm x 50 mm: default columns are 22.58 mm wide,
    // rows 4.52 mm high.
    EXPECT_EQ(charts[0]->topLeftCell().address(), "$F$3");
    EXPECT_EQ(charts[0]->bottomRightCell().address(), "$I$14");
    EXPECT_TRUE(charts[0]->visible());
    EXPECT_EQ(charts[0]->chart()->name(), charts[0]->name());
}

TEST_P(LibreOffice, SelectionKinds) {
    auto data = ctx.workbook->sheet("Data");
    data->range("B2:C3").select();
    auto s = ctx.excel->selection();
    ASSERT_EQ(s.kind, office::Selection::Kind::Range);
    EXPECT_EQ(s.range->address(), "$B$2:$C$3");
    EXPECT_EQ(s.range->sheet(), data);

    data->range("A1:A2,C1:C2").select();
    s = ctx.excel->selection();
    ASSERT_EQ(s.kind, office::Selection::Kind::Range);
    EXPECT_EQ(s.range->areaCount(), 2);

    auto chart = data->chartObjects().at(1);
    chart->select();
    s = ctx.excel->selection();
    ASSERT_EQ(s.kind, office::Selection::Kind::ChartArea);
    EXPECT_EQ(s.chartName, chart->name());
    ASSERT_TRUE(s.chart);
}

TEST_P(LibreOffice, CopiesLandOnTheClipboardAsPictures) {
    auto& clipboard = host->clipboard();
    auto data = ctx.workbook->sheet("Data");
    data->range("B2").select();

    data->chartObjects().at(0)->chart()->copy();
    ASSERT_TRUE(clipboard.hasFormat(office::Clipboard::Format::Bitmap));
    // No vector form: LibreOffice offers metafiles only.
    EXPECT_FALSE(clipboard.hasFormat(office::Clipboard::Format::Metafile));
    auto chart = clipboard.picture(office::Clipboard::Format::Any);
    ASSERT_TRUE(chart);
    // 80 mm x 50 mm at about 96 dpi.
    EXPECT_NEAR(chart->bitmap.width(), 302, 20);
    EXPECT_NEAR(chart->bitmap.height(), 189, 20);

    ctx.workbook->findName("Totals")->refersToRange().copyPicture();
    auto range = clipboard.picture(office::Clipboard::Format::Bitmap);
    ASSERT_TRUE(range);
    EXPECT_NE(range->bitmap.size(), chart->bitmap.size());
    EXPECT_LT(range->bitmap.width(), range->bitmap.height() * 3);

    // The user's selection stays where it was.
    EXPECT_EQ(ctx.excel->selection().range->address(), "$B$2");

    clipboard.clear();
    EXPECT_FALSE(clipboard.hasFormat(office::Clipboard::Format::Any));
    EXPECT_FALSE(clipboard.picture(office::Clipboard::Format::Any));
}

// Copying selects the item, which scrolls the view to it: the user's view comes back as it was.
TEST_P(LibreOffice, CopiesLeaveTheViewWhereTheUserScrolled) {
    Reference<css::frame::XModel> model(soffice->session()->desktop()->getCurrentComponent(),
                                        UNO_QUERY_THROW);
    Reference<css::sheet::XViewPane> pane(model->getCurrentController(), UNO_QUERY_THROW);
    auto data = ctx.workbook->sheet("Data");
    data->range("B2").select();
    struct Case {
        const char* what;
        std::function<void()> copy;
    };
    const std::vector<Case> cases = {
        {"chart", [&] { data->chartObjects().at(0)->chart()->copy(); }},
        {"range", [&] { ctx.workbook->findName("Totals")->refersToRange().copyPicture(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pane->setFirstVisibleRow(300);
        pane->setFirstVisibleColumn(40);
        c.copy();
        EXPECT_EQ(pane->getFirstVisibleRow(), 300);
        EXPECT_EQ(pane->getFirstVisibleColumn(), 40);
        EXPECT_EQ(ctx.excel->selection().range->address(), "$B$2");
    }
}

TEST_P(LibreOffice, ScreenUpdatingLocksTheControllersUntilTheRunEnds) {
    ctx.excel->setScreenUpdating(false);
    EXPECT_FALSE(ctx.excel->screenUpdating());
    EXPECT_TRUE(test::controllersLocked(*soffice->session(), path));
    ctx.excel->setScreenUpdating(true);
    EXPECT_FALSE(test::controllersLocked(*soffice->session(), path));
    // Left off at the end of a run: unlocked all the same.
    ctx.excel->setScreenUpdating(false);
    host->finish();
    EXPECT_FALSE(test::controllersLocked(*soffice->session(), path));
}

TEST_P(LibreOffice, WorksheetFunctionsAreCalcs) {
    EXPECT_EQ(ctx.excel->trim("  a   b "), "a b");
    EXPECT_EQ(ctx.excel->min({3, -1, 2}), -1);
    EXPECT_EQ(ctx.excel->max({3, -1, 2}), 3);
    EXPECT_FALSE(ctx.excel->version().isEmpty());
}

// A batch run, the workbook saved, closed and opened again, and a second run: the state sheet
// brings back checks, order, captions and slide numbers.
TEST_P(LibreOffice, StateSheetSurvivesSaveAndReopen) {
    platform::RecordingPrompt prompt;
    inventory::ItemTable items;
    statesheet::Flags flags;
    test::CountingProgress progress;
    ctx.itemCount = inventory::CountItems(*ctx.excel, *ctx.workbook);
    ASSERT_TRUE(statesheet::OpenMainForm(ctx, prompt, {}));
    auto state = ctx.workbook->worksheet(statesheet::StateSheetName);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->visible(), office::xlSheetVeryHidden);

    statesheet::Session session{ctx, items, flags, progress};
    test::RecordingList list;
    statesheet::FillListFromStateSheet(session, list);
    ASSERT_EQ(list.rows.size(), 7u);
    EXPECT_EQ(state->visible(), office::xlSheetVeryHidden);
    EXPECT_EQ(ctx.workbook->activeSheet()->name(), "Data");

    // The user unchecks one item, moves the last to the top, captions and numbers a slide.
    auto rows = list.rows;
    std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
    rows[0].caption = "First caption";
    rows[0].slide = "3";
    rows[1].checked = false;
    statesheet::SaveListToStateSheet(*ctx.workbook, rows);

    // Saved in its own format, closed, opened again by a second run.
    test::saveAndClose(*soffice->session(), path);
    host.reset();
    host = office::libreoffice::makeHost(soffice->pipe());
    host->attachExcel()->openWorkbook(path);
    office::OfficeContext again;
    startup::attachOffice(*host, again);
    ASSERT_TRUE(again.workbook);
    again.itemCount = inventory::CountItems(*again.excel, *again.workbook);
    ASSERT_TRUE(statesheet::OpenMainForm(again, prompt, {}));
    inventory::ItemTable items2;
    statesheet::Flags flags2;
    statesheet::Session session2{again, items2, flags2, progress};
    test::RecordingList list2;
    statesheet::FillListFromStateSheet(session2, list2);

    EXPECT_FALSE(flags2.firstUse);
    ASSERT_EQ(list2.rows.size(), rows.size());
    // The list shows the rows in stored order; new rows would come first.
    QStringList want, got;
    for (const auto& r : rows)
        want << QStringLiteral("%1 %2 %3 %4").arg(r.key, r.caption, r.slide).arg(r.checked);
    for (const auto& r : list2.rows)
        got << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.key, r.caption, r.slide)
                   .arg(r.checked && !r.multiArea ? 1 : r.checked);
    std::reverse(got.begin(), got.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(again.workbook->worksheet(statesheet::StateSheetName)->visible(),
              office::xlSheetVeryHidden);
    EXPECT_TRUE(prompt.messages().empty());
}

// Captions typed on later rows only: the close writes the caption column starting with an empty
// value into a column that holds no cell yet, which LibreOffice 7.4 did not survive.
TEST_P(LibreOffice, CaptionOnALaterRowOnlyIsStoredAndLibreOfficeLives) {
    platform::RecordingPrompt prompt;
    inventory::ItemTable items;
    statesheet::Flags flags;
    test::CountingProgress progress;
    ctx.itemCount = inventory::CountItems(*ctx.excel, *ctx.workbook);
    ASSERT_TRUE(statesheet::OpenMainForm(ctx, prompt, {}));
    statesheet::Session session{ctx, items, flags, progress};
    test::RecordingList list;
    statesheet::FillListFromStateSheet(session, list);
    ASSERT_GE(list.rows.size(), 3u);

    auto rows = list.rows;
    rows[1].caption = "Only the second";
    statesheet::SaveListToStateSheet(*ctx.workbook, rows);

    EXPECT_FALSE(ctx.excel->version().isEmpty()) << "LibreOffice went away";
    const auto stored = statesheet::readStoredRows(*ctx.workbook);
    ASSERT_EQ(stored.size(), rows.size());
    EXPECT_EQ(stored[0].caption, "");
    EXPECT_EQ(stored[1].caption, "Only the second");
    EXPECT_EQ(stored[2].caption, "");
}

// Empty values leave truly empty cells, wherever they stand in what is written.
TEST_P(LibreOffice, EmptyValuesWriteEmptyCells) {
    auto& mine = sheet("My data");
    mine.write(5, 8, {{Value(QString("old")), Value(QString("old"))}});
    struct Case {
        const char* what;
        int row, column;
        office::Grid values;
    };
    const Value a(QString("a"));
    const std::vector<Case> cases = {
        {"first value empty, in a column without cells", 1, 20, {{Value()}, {a}}},
        {"empty values only, over old contents", 5, 8, {{Value(), Value()}}},
        {"an empty value between two others", 7, 1, {{a, Value(), a}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mine.write(c.row, c.column, c.values);
        const CellRect rect{c.row, c.column, c.row + static_cast<int>(c.values.size()) - 1,
                            c.column + static_cast<int>(c.values[0].size()) - 1};
        EXPECT_EQ(mine.read(rect), c.values);
    }
    EXPECT_FALSE(ctx.excel->version().isEmpty()) << "LibreOffice went away";
}

// The extension installs, and the macro the presentation dialog runs is found in it. Headless,
// its file chooser answers Cancel at once.
TEST_P(LibreOffice, ExtensionInstallsAndItsMacroRuns) {
    EXPECT_TRUE(test::addExtension(*soffice->session(), CORVANE_EXTENSION)
                    .contains("app.corvane.extension"));
    EXPECT_NO_THROW(ctx.excel->run("0CorvaneHost.xlam!OpenExistingPPtfile"));
}

// The real program, started as a user would, on the workbook open in LibreOffice: batch mode
// opens the main form and leaves the state sheet, hidden, in the workbook.
TEST_P(LibreOffice, ProgramRunsBatchModeOnTheOpenWorkbook) {
    test::Corvane corvane;
    corvane.libreOffice(soffice->pipe()).run("/112");
    EXPECT_EQ(corvane.exitCode, 0) << corvane.err.toStdString();
    EXPECT_TRUE(corvane.err.contains("Corvane: window UserformObj")) << corvane.err.toStdString();

    auto state = ctx.workbook->worksheet(statesheet::StateSheetName);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->visible(), office::xlSheetVeryHidden);
    EXPECT_EQ(statesheet::readStoredRows(*ctx.workbook).size(), 7u);
    EXPECT_EQ(ctx.workbook->activeSheet()->name(), "Data");
    EXPECT_TRUE(ctx.excel->screenUpdating());
    EXPECT_FALSE(test::controllersLocked(*soffice->session(), path));
}

// A reserved name pointing into the user's table (edited by hand, or a name of the user's) is
// put back when the main form closes, and the user's cells stay as they were.
TEST_P(LibreOffice, ProgramCloseNeverClearsWhereAMisdirectedReservedNamePoints) {
    test::Corvane first;
    first.libreOffice(soffice->pipe()).run("/112");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const office::Grid table = sheet("Data").read(CellRect{1, 1, 5, 3});
    ctx.workbook->addName(statesheet::ReservedName1, "=Data!R1C1:R5C3");

    test::Corvane second;
    second.libreOffice(soffice->pipe()).run("/112");
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(sheet("Data").read(CellRect{1, 1, 5, 3}), table);
    const office::Range repaired =
        ctx.workbook->findName(statesheet::ReservedName1)->refersToRange();
    EXPECT_EQ(repaired.worksheet().name(), statesheet::StateSheetName);
    EXPECT_EQ(repaired.first().left, 1);
    EXPECT_EQ(repaired.first().right, 8);
    QStringList keys;
    for (const auto& r : statesheet::readStoredRows(*ctx.workbook)) keys << r.key;
    EXPECT_EQ(keys.size(), 7) << keys.join('|').toStdString();
}

// A protected workbook without a state sheet is left alone, with the warning.
TEST_P(LibreOffice, ProtectedWorkbookIsNotTouched) {
    test::protect(*soffice->session(), path);
    EXPECT_TRUE(ctx.workbook->protectStructure());
    platform::RecordingPrompt prompt;
    bool shown = false;
    EXPECT_FALSE(statesheet::OpenMainForm(ctx, prompt, [&] { shown = true; }));
    EXPECT_FALSE(shown);
    ASSERT_EQ(prompt.messages().size(), 1u);
    EXPECT_TRUE(prompt.messages()[0].text.contains("The workbook looks protected"));
    EXPECT_FALSE(ctx.workbook->worksheet(statesheet::StateSheetName));
    EXPECT_EQ(ctx.workbook->sheets().size(), 4u);
}

// A workbook open read-only takes a new sheet but not its name, and no cells: batch mode stops
// with one clear message before anything is written.
TEST_P(LibreOffice, ReadOnlyWorkbookIsRefusedBeforeAnythingIsWritten) {
    test::closeAll(*soffice->session());
    test::openReadOnly(*soffice->session(), path);
    office::OfficeContext readOnly;
    startup::attachOffice(*host, readOnly);
    ASSERT_TRUE(readOnly.workbook);
    platform::RecordingPrompt prompt;
    try {
        statesheet::OpenMainForm(readOnly, prompt, {});
        ADD_FAILURE() << "a read-only workbook took the state sheet";
    } catch (const office::Error& e) {
        EXPECT_TRUE(e.description().contains("is open read-only in LibreOffice")) << e.what();
    }
    EXPECT_EQ(readOnly.workbook->sheets().size(), 4u);
    EXPECT_THROW(readOnly.workbook->sheet("Data")->setName("Renamed"), office::Error);
    EXPECT_TRUE(readOnly.workbook->sheet("Data"));
}

// The user closes the workbook mid-run: calls on it fail as a missing object, LibreOffice itself
// is still there, and no workbook is active any more.
TEST_P(LibreOffice, ClosedWorkbookIsMissingNotDisconnected) {
    auto sheet = ctx.workbook->activeSheet();
    test::closeAll(*soffice->session());
    for (const auto& call : std::vector<std::function<void()>>{[&] { ctx.workbook->sheets(); },
                                                               [&] { sheet->cell(1, 1); }}) {
        try {
            call();
            ADD_FAILURE() << "a closed workbook answered";
        } catch (const office::Error& e) {
            EXPECT_NE(e.number(), office::errors::Disconnected) << e.what();
        }
    }
    EXPECT_FALSE(ctx.excel->activeWorkbook());
    EXPECT_FALSE(ctx.excel->version().isEmpty());
}

TEST_P(LibreOffice, UnknownMacroIsAnError) {
    try {
        ctx.excel->run("NoSuchMacroAnywhere");
        FAIL() << "a missing macro ran";
    } catch (const office::Error& e) {
        EXPECT_EQ(e.number(), office::errors::Application) << e.what();
        EXPECT_TRUE(e.description().contains("NoSuchMacroAnywhere")) << e.what();
    }
}

}  // namespace
