// The spreadsheet side of the office host: what the program may rely on from either office.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

#include "Offices.h"
#include "libreoffice/Soffice.h"

namespace contract {
namespace {

using office::CellRect;
using office::Grid;
using office::Value;

class Workbook : public Contract {};
CONTRACT_OFFICES(Workbook);

// One member call of a table of cases, named for the failure message.
struct Call {
    const char* what;
    std::function<void()> call;
};

Value text(const char* s) {
    return Value(QString::fromUtf8(s));
}

TEST_P(Workbook, SheetsInOrderWithTheirIndexTypeAndVisibility) {
    open(Book::Fixture);
    struct Expected {
        QString name;
        int visible;
    };
    const std::vector<Expected> expected = {{"Data", office::xlSheetVisible},
                                            {"Trend", office::xlSheetVisible},
                                            {"Hidden", traits.hiddenReadsAs},
                                            {"My data", office::xlSheetVisible}};
    const auto sheets = workbook().sheets();
    ASSERT_EQ(sheets.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(sheets[i]->name(), expected[i].name);
        EXPECT_EQ(sheets[i]->index(), static_cast<int>(i) + 1);
        EXPECT_EQ(sheets[i]->visible(), expected[i].visible);
        EXPECT_EQ(sheets[i]->type(), office::xlWorksheet);
    }
    // The same sheet however it is reached, any case of its name.
    EXPECT_EQ(workbook().sheet("trend"), sheets[1]);
    EXPECT_EQ(workbook().activeSheet(), sheets[0]);
    EXPECT_EQ(excel().activeSheet(), sheets[0]);
    EXPECT_FALSE(workbook().sheet("Nowhere"));
    EXPECT_FALSE(workbook().protectStructure());
    EXPECT_EQ(workbook().name(), QFileInfo(workbook().fullName()).fileName());
    EXPECT_TRUE(QFileInfo(workbook().fullName()).isAbsolute())
        << workbook().fullName().toStdString();
    ASSERT_EQ(excel().workbooks().size(), 1u);
    EXPECT_EQ(excel().workbooks()[0]->name(), workbook().name());
}

// Calc has no chart sheets: the program must find every chart of a LibreOffice workbook among
// the chart objects of its worksheets.
TEST_P(Workbook, ChartSheetsWhereTheOfficeHasThem) {
    if (!traits.chartSheets) {
        open(Book::Fixture);
        EXPECT_TRUE(workbook().charts().empty());
        EXPECT_EQ(workbook().worksheets().size(), workbook().sheets().size());
        EXPECT_NE(errorOf([&] { sheet("Data").chart(); }), 0);
        return;
    }
    open(Book::ChartSheet);
    const auto charts = workbook().charts();
    ASSERT_EQ(charts.size(), 1u);
    auto& summary = *charts[0];
    EXPECT_EQ(summary.name(), "Summary");
    EXPECT_EQ(summary.type(), office::xlChart);
    EXPECT_EQ(summary.index(), 2);
    EXPECT_TRUE(summary.chartObjects().empty());
    EXPECT_EQ(summary.chartObjectCount(), 0);
    EXPECT_NE(errorOf([&] { summary.cell(1, 1); }), 0);
    EXPECT_NE(errorOf([&] { sheet("Data").chart(); }), 0);
    // Its one chart is selected, copied and named by the sheet.
    summary.activate();
    const auto selected = excel().selection();
    EXPECT_EQ(selected.kind, office::Selection::Kind::ChartArea);
    EXPECT_EQ(selected.chartName, "Summary");
    summary.chart()->copyPicture();
    EXPECT_TRUE(host->clipboard().hasFormat(office::Clipboard::Format::Bitmap));
}

TEST_P(Workbook, NamesReadAsTheOtherOfficeWritesThem) {
    open(Book::Fixture);
    const auto& cases = test::fixtureNames();
    EXPECT_EQ(workbook().names().size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto n = workbook().findName(c.name.toLower());
        ASSERT_TRUE(n);
        EXPECT_EQ(n->name(), c.name);
        EXPECT_TRUE(n->visible());
        EXPECT_EQ(n->refersTo(), c.refersTo);
        if (c.areas == 0) {
            EXPECT_EQ(errorOf([&] { n->refersToRange(); }), office::errors::Application);
            continue;
        }
        const auto r = n->refersToRange();
        EXPECT_EQ(r.areaCount(), c.areas);
        EXPECT_EQ(r.sheet(), workbook().sheet(c.sheet));
    }
    EXPECT_EQ(workbook().findName("Pair")->refersToRange().area(2).address(), "$C$1:$C$2");
    // Resolved by the program's own lookup too, a sheet-level name from any sheet.
    EXPECT_EQ(excel().range("Data!Block").address(), "$E$20:$F$22");
    EXPECT_EQ(excel().range("Totals").values()[1][1], Value(12.5));
    EXPECT_EQ(errorOf([&] { excel().range("Nothing"); }), office::errors::Application);
    EXPECT_FALSE(workbook().findName("Nothing"));
}

// The inventory reads every name at once: the same names, in the same order, with the same
// ranges as the members read one by one.
TEST_P(Workbook, NamesReadAtOnceAgreeWithTheNamesOneByOne) {
    for (const Book book : {Book::Fixture, Book::HiddenNames}) {
        SCOPED_TRACE(book == Book::Fixture ? "fixture" : "hidden names");
        open(book);
        auto& wb = workbook();
        const auto names = wb.names();
        int steps = 0;
        const auto entries = wb.readNames([&] { ++steps; });
        EXPECT_EQ(wb.nameCount(), static_cast<int>(names.size()));
        EXPECT_EQ(steps, static_cast<int>(names.size()));
        ASSERT_EQ(entries.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            const auto& e = entries[i];
            SCOPED_TRACE(e.fullName.toStdString());
            EXPECT_EQ(e.fullName, names[i]->name());
            EXPECT_EQ(e.visible, names[i]->visible());
            ASSERT_TRUE(e.name);
            EXPECT_EQ(e.name->refersTo(), names[i]->refersTo());
            // A constant has no range; the name's own member refuses it alike.
            const bool hasRange = errorOf([&] { names[i]->refersToRange(); }) == 0;
            ASSERT_EQ(e.range.has_value(), hasRange);
            if (!hasRange) continue;
            EXPECT_EQ(e.range->address(), names[i]->refersToRange().address());
            EXPECT_EQ(e.range->sheet(), names[i]->refersToRange().sheet());
        }
    }
}

// Calc has no hidden names: there the names the other office keeps hidden stand for them.
TEST_P(Workbook, HiddenNames) {
    open(Book::HiddenNames);
    auto filter = workbook().findName("Data!_FilterDatabase");
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->visible());
    EXPECT_EQ(filter->refersToRange().address(), "$A$1:$C$5");
    auto secret = workbook().findName("Secret");
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->visible(), !traits.hiddenNames);
    EXPECT_EQ(secret->refersToRange().address(), "$A$1");
}

// Names imported from the other office's files join their areas with ';' in LibreOffice; they
// must read as the same multi-area range as any other.
TEST_P(Workbook, ANameOfTwoAreasFromTheOtherOfficesFile) {
    open(Book::PrintTitles);
    auto n = workbook().findName("Data!Print_Titles");
    ASSERT_TRUE(n);
    const auto r = n->refersToRange();
    ASSERT_EQ(r.areaCount(), 2);
    EXPECT_EQ(r.worksheet().name(), "Data");
    EXPECT_EQ(r.areas()[0], (CellRect{1, 1, office::MaxRows, 1}));
    EXPECT_EQ(r.areas()[1], (CellRect{1, 1, 1, office::MaxColumns}));
    EXPECT_TRUE(n->refersTo().startsWith("=Data!$A$1:$A$1048576,Data!$A$1:") ||
                n->refersTo() == "=Data!$A:$A,Data!$1:$1")
        << n->refersTo().toStdString();
}

TEST_P(Workbook, CellsReadAndWrittenAsValues) {
    open(Book::Fixture);
    auto& data = sheet("Data");
    EXPECT_EQ(data.cell(1, 1), text("Region"));
    EXPECT_EQ(data.cell(2, 2), Value(12.5));
    EXPECT_EQ(data.cell(30, 30), Value());
    EXPECT_EQ(data.read(CellRect{4, 1, 5, 2}),
              (Grid{{text("East"), Value(15.0)}, {text("West"), Value(11.0)}}));
    // Texts stay as typed.
    auto& mine = sheet("My data");
    EXPECT_EQ(mine.read(CellRect{1, 1, 2, 1}), (Grid{{text("00123")}, {text("TRUE")}}));

    mine.setNumberFormat(CellRect{1, 3, office::MaxRows, 4}, "@");
    mine.write(3, 3, {{text("007"), text("=1+1"), Value(true)}, {text("x"), Value(), Value(2.0)}});
    EXPECT_EQ(mine.read(CellRect{3, 3, 4, 5}),
              (Grid{{text("007"), text("=1+1"), traits.booleanCells ? Value(true) : Value(1.0)},
                    {text("x"), Value(), Value(2.0)}}));
    EXPECT_TRUE(office::toBool(mine.cell(3, 5)));
    EXPECT_EQ(mine.numberFormat(3, 3), "@");
    EXPECT_EQ(mine.numberFormat(10, 10), "General");
    mine.setCell(8, 1, Value(-3.25));
    EXPECT_EQ(mine.cell(8, 1), Value(-3.25));

    // Rows of different lengths touch nothing beyond themselves.
    mine.write(10, 1, {{text("a")}, {text("b"), text("c")}});
    EXPECT_EQ(mine.read(CellRect{10, 1, 11, 2}),
              (Grid{{text("a"), Value()}, {text("b"), text("c")}}));
}

// LibreOffice 7.4 died on a write whose first value is empty in a column without cells; an empty
// value must leave an empty cell, and clear what was there.
TEST_P(Workbook, EmptyValuesLeaveEmptyCells) {
    open(Book::Fixture);
    auto& mine = sheet("My data");
    mine.write(1, 20, {{Value()}, {text("a")}, {Value(QString())}});
    EXPECT_EQ(mine.read(CellRect{1, 20, 3, 20}), (Grid{{Value()}, {text("a")}, {Value()}}));
    mine.write(1, 1, {{Value()}, {Value(QString())}});
    EXPECT_EQ(mine.read(CellRect{1, 1, 2, 1}), (Grid{{Value()}, {Value()}}));
}

TEST_P(Workbook, WritesOffTheSheetAreRefusedWhole) {
    open(Book::Fixture);
    auto& mine = sheet("My data");
    const std::vector<Call> cases = {
        {"rows past the end",
         [&] {
             mine.write(office::MaxRows, 1, {{Value(1.0)}, {Value(2.0)}});
         }},
        {"columns past the end",
         [&] {
             mine.write(1, office::MaxColumns, {{Value(1.0), Value(2.0)}});
         }},
        {"row 0", [&] { mine.setCell(0, 1, Value(1.0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(errorOf(c.call), 0);
    }
    EXPECT_EQ(mine.cell(office::MaxRows, 1), Value());
    EXPECT_EQ(mine.cell(1, office::MaxColumns), Value());
}

TEST_P(Workbook, RegionsUsedRangeAndRowDeletion) {
    open(Book::Fixture);
    auto& data = sheet("Data");
    EXPECT_EQ(data.currentRegion(3, 2), (CellRect{1, 1, 5, 3}));
    EXPECT_EQ(data.currentRegion(21, 5), (CellRect{20, 5, 22, 6}));
    EXPECT_EQ(data.usedRange(), (CellRect{1, 1, 22, 6}));
    auto fresh = workbook().addWorksheet();
    EXPECT_FALSE(fresh->usedRange());
    EXPECT_EQ(fresh->currentRegion(1, 1), (CellRect{1, 1, 1, 1}));

    // Rows 2 and 4 go: the rows below move up, and the names on the sheet follow.
    data.range("A2,A4").deleteEntireRows();
    EXPECT_EQ(data.read(CellRect{2, 1, 3, 1}), (Grid{{text("South")}, {text("West")}}));
    EXPECT_EQ(workbook().findName("Data!Block")->refersTo(), "=Data!$E$18:$F$20");
    EXPECT_EQ(workbook().findName("Totals")->refersTo(), "=Data!$A$1:$B$3");

    data.range("B2:C3").clearContents();
    EXPECT_EQ(data.read(CellRect{2, 1, 2, 3}), (Grid{{text("South"), Value(), Value()}}));
}

// Where the program reaches past what a sheet holds or shows: both offices refuse alike, and
// nothing changes.
TEST_P(Workbook, CellsOffTheSheetHiddenSheetsAndSheetsOutOfView) {
    open(Book::Fixture);
    auto& data = sheet("Data");
    const std::vector<Call> cases = {
        {"column 0", [&] { data.cell(1, 0); }},
        {"row 0", [&] { data.cell(0, 1); }},
        {"past the last row", [&] { data.cell(office::MaxRows + 1, 1); }},
        {"a block from row 0",
         [&] {
             data.read(CellRect{0, 1, 2, 2});
         }},
        {"the region of column 0", [&] { data.currentRegion(1, 0); }},
        {"a hidden sheet activated", [&] { sheet("Hidden").activate(); }},
        {"a range on a sheet not in view", [&] { sheet("Trend").range("A1:B2").select(); }},
        {"a chart on a sheet not in view", [&] { sheet("Trend").chartObjects().at(0)->select(); }},
        {"a chart activated on a sheet not in view",
         [&] { sheet("Trend").chartObjects().at(0)->activate(); }},
    };
    data.range("B3").select();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.call), office::errors::Application);
        EXPECT_EQ(workbook().activeSheet()->name(), "Data");
        EXPECT_EQ(excel().selection().range->address(), "$B$3");
    }
    // An empty cell's region: the table it touches, or the cell alone.
    EXPECT_EQ(data.currentRegion(3, 4), (CellRect{1, 1, 5, 4}));
    EXPECT_EQ(data.currentRegion(40, 40), (CellRect{40, 40, 40, 40}));
}

TEST_P(Workbook, HidingAndShowingSheets) {
    open(Book::Fixture);
    auto& trend = sheet("Trend");
    trend.setVisible(office::xlSheetVeryHidden);
    EXPECT_EQ(trend.visible(), office::xlSheetVeryHidden);
    trend.setVisible(office::xlSheetHidden);
    EXPECT_EQ(trend.visible(), traits.hiddenReadsAs);
    trend.setVisible(office::xlSheetVisible);
    EXPECT_EQ(trend.visible(), office::xlSheetVisible);

    // Hiding the active sheet moves the workbook to the next visible one.
    auto data = workbook().sheet("Data");
    data->setVisible(office::xlSheetVeryHidden);
    EXPECT_EQ(workbook().activeSheet(), workbook().sheet("Trend"));

    // The last visible sheet stays visible.
    sheet("My data").setVisible(office::xlSheetHidden);
    EXPECT_NE(errorOf([&] { trend.setVisible(office::xlSheetVeryHidden); }), 0);
    EXPECT_EQ(trend.visible(), office::xlSheetVisible);
}

TEST_P(Workbook, NewSheetsRenamedAndDeleted) {
    open(Book::Fixture);
    auto& trend = sheet("Trend");
    trend.activate();
    auto added = workbook().addWorksheet();
    EXPECT_EQ(added->type(), office::xlWorksheet);
    EXPECT_EQ(workbook().activeSheet(), added);
    EXPECT_EQ(added->index(), 2);  // before the sheet that was active
    EXPECT_EQ(trend.index(), 3);
    EXPECT_EQ(workbook().sheets().size(), 5u);

    added->setName("kukukukuVovezuv");
    EXPECT_EQ(workbook().sheet("kukukukuVovezuv"), added);
    struct Bad {
        const char* why;
        QString name;
    };
    std::vector<Bad> bad = {
        {"taken, in another case", "DATA"}, {"a forbidden character", "a/b"}, {"empty", ""}};
    if (traits.shortSheetNames) bad.push_back({"too long", QString(32, 'x')});
    for (const auto& b : bad) {
        SCOPED_TRACE(b.why);
        EXPECT_NE(errorOf([&] { added->setName(b.name); }), 0);
        EXPECT_EQ(added->name(), "kukukukuVovezuv");
    }
    added->remove();
    EXPECT_EQ(workbook().sheets().size(), 4u);
    EXPECT_FALSE(workbook().sheet("kukukukuVovezuv"));
}

// How the state sheet comes in: very hidden under its name, after the last sheet or before the
// active sheet, which stays active; a name already taken is refused and nothing is left behind.
TEST_P(Workbook, VeryHiddenSheetAddedWithoutLeavingTheActiveSheet) {
    open(Book::Fixture);
    sheet("Trend").activate();
    auto added = workbook().addVeryHiddenWorksheet("kukukukuVovezuv");
    EXPECT_EQ(workbook().sheet("kukukukuVovezuv"), added);
    EXPECT_EQ(added->visible(), office::xlSheetVeryHidden);
    EXPECT_EQ(added->index(), traits.veryHiddenSheetLast ? 5 : 2);
    EXPECT_EQ(workbook().activeSheet()->name(), "Trend");
    EXPECT_EQ(workbook().sheets().size(), 5u);
    EXPECT_NE(errorOf([&] { workbook().addVeryHiddenWorksheet("DATA"); }), 0);
    EXPECT_EQ(workbook().sheets().size(), 5u);
    EXPECT_EQ(workbook().activeSheet()->name(), "Trend");
}

// The state sheet's two reserved names, written as the program writes them: R1C1 references to
// a very hidden sheet; a second write replaces the first.
TEST_P(Workbook, ReservedNamesAddedAndReplaced) {
    open(Book::Fixture);
    auto state = workbook().addWorksheet();
    state->setName("kukukukuVovezuv");
    sheet("Data").activate();
    state->setVisible(office::xlSheetVeryHidden);
    workbook().addName("CorvaneReservedName01", "=kukukukuVovezuv!C1:C8");
    workbook().addName("CorvaneReservedName02", "=kukukukuVovezuv!R23C15:R30C22");
    const auto count = workbook().names().size();
    workbook().addName("CorvaneReservedName02", "=kukukukuVovezuv!R24C15:R30C22");
    EXPECT_EQ(workbook().names().size(), count);

    auto first = workbook().findName("CorvaneReservedName01");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->refersToRange().sheet(), state);
    // R1C1: columns 1 to 8, whole.
    EXPECT_EQ(first->refersToRange().first(), (CellRect{1, 1, office::MaxRows, 8}));
    EXPECT_EQ(workbook().findName("CorvaneReservedName02")->refersTo(),
              "=kukukukuVovezuv!$O$24:$V$30");
    // A sheet-level name through the same member.
    workbook().addName("Data!Extra", "=Data!R1C1:R2C2");
    EXPECT_EQ(excel().range("Data!Extra").address(), "$A$1:$B$2");
}

TEST_P(Workbook, NumberFormatsAndCellGeometry) {
    open(Book::Fixture);
    auto& data = sheet("Data");
    data.range("B2:B5").setNumberFormat("0.00");
    EXPECT_EQ(data.numberFormat(3, 2), "0.00");
    EXPECT_EQ(data.numberFormat(3, 3), "General");
    data.range("B2:B5").clear();
    EXPECT_EQ(data.numberFormat(3, 2), "General");
    EXPECT_EQ(data.cell(3, 2), Value());

    // Cells lie left to right and top to bottom, hidden ones taking no room.
    const QRectF a1 = data.rangeGeometry(CellRect{1, 1, 1, 1});
    const QRectF b2 = data.rangeGeometry(CellRect{2, 2, 2, 2});
    const QRectF block = data.rangeGeometry(CellRect{1, 1, 2, 2});
    EXPECT_GT(a1.width(), 0);
    EXPECT_GT(a1.height(), 0);
    EXPECT_NEAR(b2.left(), a1.right(), 1);
    EXPECT_NEAR(b2.top(), a1.bottom(), 1);
    EXPECT_NEAR(block.width(), a1.width() + b2.width(), 1);
    data.setColumnsHidden(1, 1, true);
    EXPECT_NEAR(data.rangeGeometry(CellRect{1, 1, 2, 2}).width(), b2.width(), 1);
    data.setColumnsHidden(1, 1, false);
    data.setRowsHidden(1, 1, true);
    EXPECT_NEAR(data.rangeGeometry(CellRect{1, 1, 2, 2}).height(), b2.height(), 1);
}

// A workbook open read-only: every change is refused with one clear error before anything is
// written, and the workbook stays as it was.
TEST_P(Workbook, AReadOnlyWorkbookRefusesEveryChangeAndKeepsItsState) {
    open(Book::ReadOnly);
    auto data = workbook().sheet("Data");
    auto trend = workbook().sheet("Trend");
    ASSERT_TRUE(data && trend);
    const std::vector<Call> cases = {
        {"Worksheets.Add", [&] { workbook().addWorksheet(); }},
        {"Names.Add", [&] { workbook().addName("CorvaneReservedName01", "=Data!C1:C8"); }},
        {"Sheet.Name", [&] { trend->setName("kukukukuVovezuv"); }},
        {"Sheet.Visible", [&] { trend->setVisible(office::xlSheetVeryHidden); }},
        {"Sheet.Delete", [&] { trend->remove(); }},
        {"Cells", [&] { data->setCell(1, 1, text("x")); }},
        {"Range.Value",
         [&] {
             data->write(30, 1, {{Value()}, {text("a")}});
         }},
        {"ClearContents",
         [&] {
             data->clearContents(CellRect{1, 1, 2, 2});
         }},
        {"Clear",
         [&] {
             data->clear(CellRect{1, 1, 2, 2});
         }},
        {"EntireRow.Delete",
         [&] {
             data->deleteRows({CellRect{2, 1, 2, 1}});
         }},
        {"NumberFormat",
         [&] {
             data->setNumberFormat(CellRect{2, 2, 5, 2}, "0.00");
         }},
        {"Font.ColorIndex",
         [&] {
             data->setFontColorIndex(CellRect{1, 1, 1, 1}, 3);
         }},
        {"EntireRow.Hidden", [&] { data->setRowsHidden(2, 3, true); }},
        {"EntireColumn.Hidden", [&] { data->setColumnsHidden(2, 3, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "not refused";
        } catch (const office::Error& e) {
            EXPECT_EQ(e.number(), office::errors::Application);
            EXPECT_TRUE(e.description().contains(workbook().name())) << e.what();
            EXPECT_TRUE(e.description().contains("read-only")) << e.what();
        }
    }
    const auto sheets = workbook().sheets();
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[1]->name(), "Trend");
    EXPECT_EQ(trend->visible(), office::xlSheetVisible);
    EXPECT_EQ(workbook().names().size(), 6u);
    EXPECT_FALSE(workbook().findName("CorvaneReservedName01"));
    EXPECT_EQ(data->usedRange(), (CellRect{1, 1, 22, 6}));
    EXPECT_EQ(data->read(CellRect{1, 1, 2, 2}),
              (Grid{{text("Region"), text("Revenue")}, {text("North"), Value(12.5)}}));
    EXPECT_EQ(data->numberFormat(2, 2), "General");
    // Reading, selecting and copying are no changes.
    data->selectRange({CellRect{1, 1, 5, 3}});
    data->copyRangePicture(CellRect{1, 1, 5, 3});
    EXPECT_TRUE(host->clipboard().hasFormat(office::Clipboard::Format::Bitmap));
}

TEST_P(Workbook, ChartObjectsOfASheetInOrder) {
    open(Book::Fixture);
    struct Expected {
        QString sheet;
        QStringList charts;
    };
    for (const auto& e : {Expected{"Data", {"Revenue", "Costs"}}, Expected{"Trend", {"Line"}},
                          Expected{"Hidden", {"Secret"}}, Expected{"My data", {}}}) {
        SCOPED_TRACE(e.sheet.toStdString());
        QStringList names;
        for (const auto& co : sheet(e.sheet).chartObjects()) {
            names << co->name();
            EXPECT_TRUE(co->visible());
            EXPECT_TRUE(co->chart());
            const auto tl = co->topLeftCell();
            const auto br = co->bottomRightCell();
            EXPECT_EQ(tl.worksheet().name(), e.sheet);
            EXPECT_LE(tl.row(), br.row());
            EXPECT_LE(tl.column(), br.column());
        }
        EXPECT_EQ(names, e.charts);
        EXPECT_EQ(sheet(e.sheet).chartObjectCount(), static_cast<int>(e.charts.size()));
    }
    const auto charts = sheet("Data").chartObjects();
    EXPECT_LT(charts[0]->bottomRightCell().row(), charts[1]->topLeftCell().row() + 1);
}

// Older files of the other office hold several charts of one name on a sheet: each is listed
// under a name of its own and reached as itself.
TEST_P(Workbook, ChartsSharingANameAreReachableAsThemselves) {
    open(Book::SharedChartNames);
    auto& s = sheet("Sheet1");
    const auto charts = s.chartObjects();
    ASSERT_EQ(charts.size(), 3u);
    QStringList names;
    for (const auto& co : charts) names << co->name();
    EXPECT_EQ(names, (QStringList{"Chart 1", "Chart 1 (3)", "Chart 1 (2)"}));
    int lastRow = 0;
    for (const auto& co : charts) {
        SCOPED_TRACE(co->name().toStdString());
        // Top to bottom, as made: each name stands for its own chart.
        EXPECT_GT(co->topLeftCell().row(), lastRow);
        lastRow = co->topLeftCell().row();
        co->activate();
        const auto selected = excel().selection();
        EXPECT_EQ(selected.kind, office::Selection::Kind::ChartArea);
        EXPECT_EQ(selected.chartName, co->name());
        // The same chart however it is reached.
        auto again = s.chartObjects();
        auto found = std::find_if(again.begin(), again.end(),
                                  [&](const auto& c) { return c->name() == co->name(); });
        ASSERT_NE(found, again.end());
        EXPECT_EQ((*found)->topLeftCell().row(), co->topLeftCell().row());
    }
}

TEST_P(Workbook, SelectionOfRangesAndCharts) {
    open(Book::Fixture);
    auto& data = sheet("Data");
    data.range("A1:B2,D4").select();
    auto selected = excel().selection();
    ASSERT_EQ(selected.kind, office::Selection::Kind::Range);
    ASSERT_TRUE(selected.range);
    EXPECT_EQ(selected.range->address(), "$A$1:$B$2,$D$4");
    EXPECT_EQ(selected.range->sheet(), workbook().sheet("Data"));

    const auto revenue = data.chartObjects().at(0);
    revenue->activate();
    selected = excel().selection();
    EXPECT_EQ(selected.kind, office::Selection::Kind::ChartArea);
    EXPECT_EQ(selected.chartName, "Revenue");
    EXPECT_TRUE(selected.chart);

    data.chartObjects().at(1)->select();
    selected = excel().selection();
    EXPECT_EQ(selected.kind, traits.selectedChart);
    if (traits.selectedChart == office::Selection::Kind::Shape)
        EXPECT_EQ(selected.shapeName, "Costs");
    else
        EXPECT_EQ(selected.chartName, "Costs");
}

TEST_P(Workbook, CopiesLandOnTheClipboardAsPictures) {
    open(Book::Fixture);
    using Format = office::Clipboard::Format;
    auto& clipboard = host->clipboard();
    auto& data = sheet("Data");
    struct Case {
        const char* what;
        std::function<void()> copy;
        bool vector;  // offers a vector picture too
    };
    const std::vector<Case> cases = {
        {"range", [&] { data.range("A1:C5").copy(); }, traits.vectorPictures},
        {"range picture", [&] { data.range("A1:C5").copyPicture(); }, false},
        {"chart", [&] { data.chartObjects().at(0)->chart()->copy(); }, traits.vectorPictures},
        {"chart picture", [&] { data.chartObjects().at(1)->chart()->copyPicture(); },
         traits.vectorPictures},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clipboard.clear();
        EXPECT_FALSE(clipboard.hasFormat(Format::Any));
        EXPECT_FALSE(clipboard.picture(Format::Any));
        c.copy();
        EXPECT_TRUE(clipboard.hasFormat(Format::Bitmap));
        EXPECT_TRUE(clipboard.hasFormat(Format::Any));
        EXPECT_EQ(clipboard.hasFormat(Format::Metafile), c.vector);
        const auto bitmap = clipboard.picture(Format::Bitmap);
        ASSERT_TRUE(bitmap);
        EXPECT_FALSE(bitmap->bitmap.isNull());
        EXPECT_GT(bitmap->bitmap.width(), 20);
        EXPECT_GT(bitmap->bitmap.height(), 20);
        EXPECT_EQ(clipboard.picture(Format::Metafile).has_value(), c.vector);
    }
    // The user's selection stays as it was.
    data.range("B3").select();
    data.range("A1:C5").copy();
    EXPECT_EQ(excel().selection().range->address(), "$B$3");
}

// The size a bitmap stands for on screen, in 96 dpi pixels: its dots per metre say how much
// finer than the screen it is.
QSizeF onScreen(const QImage& image) {
    const double perPixel = 96 / 0.0254;
    return QSizeF(image.width() * perPixel / image.dotsPerMeterX(),
                  image.height() * perPixel / image.dotsPerMeterY());
}

// Exports ask the office itself for pictures of charts and ranges, without the clipboard: a
// bitmap at the scale asked for that still stands for the on-screen size, or a vector picture;
// charts on sheets out of view or hidden too.
TEST_P(Workbook, PicturesDrawnByTheOfficeAtTheRequestedScale) {
    open(Book::Fixture);
    auto& data = sheet("Data");
    const CellRect table{1, 1, 5, 3};
    struct Case {
        const char* what;
        std::function<office::Picture(const office::PictureRequest&)> draw;
    };
    const std::vector<Case> cases = {
        {"chart", [&](const auto& r) { return data.chartObjects().at(0)->chart()->picture(r); }},
        {"chart on a sheet not in view",
         [&](const auto& r) { return sheet("Trend").chartObjects().at(0)->chart()->picture(r); }},
        {"chart on a hidden sheet",
         [&](const auto& r) { return sheet("Hidden").chartObjects().at(0)->chart()->picture(r); }},
        {"range", [&](const auto& r) { return data.rangePicture(table, r); }},
    };
    data.range("B3").select();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto once = c.draw({false, 1.0});
        const auto twice = c.draw({false, 2.0});
        ASSERT_FALSE(once.bitmap.isNull());
        ASSERT_FALSE(twice.bitmap.isNull());
        EXPECT_GT(once.bitmap.width(), 20);
        EXPECT_NEAR(twice.bitmap.width(), 2 * once.bitmap.width(), 2);
        EXPECT_NEAR(twice.bitmap.height(), 2 * once.bitmap.height(), 2);
        EXPECT_NEAR(onScreen(twice.bitmap).width(), once.bitmap.width(), 2);
        EXPECT_NEAR(onScreen(twice.bitmap).height(), once.bitmap.height(), 2);
        const auto vector = c.draw({true, 2.0});
        EXPECT_TRUE(vector.isVector());
        EXPECT_TRUE(vector.svg.contains("<svg"));
        EXPECT_EQ(excel().selection().range->address(), "$B$3");
    }
    // A range's picture: as large as its cells show, or its columns fitted to their text.
    const auto cells = data.rangeGeometry(table);
    const auto picture = data.rangePicture(table, {false, 1.0});
    EXPECT_NEAR(picture.bitmap.height(), cells.height() * 96 / 72, 3);
    if (traits.rangePictureAsCellsShow)
        EXPECT_NEAR(picture.bitmap.width(), cells.width() * 96 / 72, 3);
    else
        EXPECT_LT(picture.bitmap.width(), cells.width() * 96 / 72);

    EXPECT_NE(errorOf([&] { data.rangePicture(CellRect{0, 1, 2, 2}, {}); }), 0);
    auto gone = data.chartObjects().at(1);
    auto chart = gone->chart();
    gone->remove();
    EXPECT_NE(errorOf([&] { chart->picture({}); }), 0);
}

// A range published as a web page: both offices write the same page.
TEST_P(Workbook, RangesPublishedAsAWebPage) {
    open(Book::Fixture);
    QTemporaryDir dir;
    const QString page = QDir(dir.path()).filePath("page.html");
    auto& wb = workbook();
    auto item = wb.addPublishObject(office::xlSourceRange, page, "Data", "$A$1:$C$5",
                                    office::xlHtmlStatic, "div1", "Regions");
    ASSERT_EQ(wb.publishObjects().size(), 1u);
    EXPECT_EQ(item->source(), "$A$1:$C$5");
    item->publish(true);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("Regions"));
    EXPECT_TRUE(html.contains("North"));
    EXPECT_TRUE(html.contains("12.5"));
    item->remove();
    EXPECT_TRUE(wb.publishObjects().empty());
    EXPECT_EQ(errorOf([&] {
                  wb.addPublishObject(office::xlSourceRange, page, "Nowhere", "$A$1",
                                      office::xlHtmlStatic, "div2", "");
              }),
              office::errors::Application);
}

// How a range becomes an image file: a temporary chart over the range takes its picture and
// writes it, then goes; a read-only workbook allows that too.
TEST_P(Workbook, ATemporaryChartTakesAPictureAndWritesIt) {
    open(Book::ReadOnly);
    auto data = workbook().sheet("Data");
    const auto range = data->range("A1:C5");
    const auto before = data->chartObjects().size();
    range.copyPicture();
    auto temp = data->addChartObject(range.left(), range.top(), range.width(), range.height());
    ASSERT_EQ(data->chartObjects().size(), before + 1);
    EXPECT_EQ(data->chartObjectCount(), static_cast<int>(before) + 1);
    temp->setName("CorvaneTemporaryChart");
    EXPECT_EQ(data->chartObjects().back()->name(), "CorvaneTemporaryChart");
    temp->activate();
    temp->chart()->paste();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("range.png");
    temp->chart()->exportFile(path);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width() / static_cast<double>(image.height()), range.width() / range.height(),
                0.2);
    EXPECT_NE(errorOf([&] { temp->chart()->exportFile(QDir(dir.path()).filePath("x.nothing")); }),
              0);
    temp->remove();
    EXPECT_EQ(data->chartObjects().size(), before);
    EXPECT_EQ(data->chartObjectCount(), static_cast<int>(before));
}

TEST_P(Workbook, ApplicationSettingsReadBackAsSet) {
    open(Book::Fixture);
    auto& x = excel();
    for (bool on : {false, true}) {
        x.setScreenUpdating(on);
        EXPECT_EQ(x.screenUpdating(), on);
        x.setDisplayAlerts(on);
        EXPECT_EQ(x.displayAlerts(), on);
    }
    x.setWindowState(-4140);
    EXPECT_EQ(x.windowState(), -4140);
    EXPECT_FALSE(x.version().isEmpty());
}

TEST_P(Workbook, WorksheetFunctions) {
    open(Book::Fixture);
    auto& x = excel();
    EXPECT_EQ(x.rept("ab", 3), "ababab");
    EXPECT_EQ(x.rept("ab", 0), "");
    EXPECT_EQ(x.substitute("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(x.substitute("aAa", "A", "x"), "axa");
    EXPECT_EQ(x.trim("  two   words  "), "two words");
    EXPECT_EQ(x.min({3, -1, 2}), -1);
    EXPECT_EQ(x.max({3, -1, 2}), 3);
    EXPECT_NE(errorOf([&] { x.rept("a", -1); }), 0);
}

TEST_P(Workbook, OpeningAFileThatIsNotThereFails) {
    open(Book::Fixture);
    EXPECT_EQ(errorOf([&] { excel().openWorkbook("/nonexistent/contract/missing.ods"); }),
              office::errors::Application);
    EXPECT_EQ(excel().workbooks().size(), 1u);
}

// The file dialog that nobody answers (LibreOffice without a display cancels every dialog)
// comes back cancelled, as the text "False", and opens nothing.
TEST_P(Workbook, AFileDialogNobodyAnswersIsCancelled) {
    open(Book::Fixture);
    EXPECT_EQ(excel().getOpenFilename("Spreadsheets (*.ods;*.xlsx),*.ods;*.xlsx",
                                      "Please choose a file to open"),
              "False");
    EXPECT_EQ(excel().workbooks().size(), 1u);
}

// An office that is not there: attaching fails with the one error for it, the host says why,
// and it is not tried again. A reachable office never says it is not.
TEST_P(Workbook, AnOfficeThatIsNotThere) {
    open(Book::Fixture);
    EXPECT_EQ(host->unreachable(), "");
    auto nowhere = office_->openUnreachable();
    if (!nowhere) return;
    EXPECT_EQ(nowhere->unreachable(), "");
    EXPECT_EQ(errorOf([&] { nowhere->attachExcel(); }), office::errors::NotRunning);
    const QString why = nowhere->unreachable();
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(errorOf([&] { nowhere->attachExcel(); }), office::errors::NotRunning);
    EXPECT_EQ(nowhere->unreachable(), why);
    EXPECT_FALSE(nowhere->wentAway());
}

// When the office goes away mid-run (closed by the user, or crashed), every call after says so
// with the one error for it, and the host tells it when asked at the end; an office that cannot
// go away never says it did.
TEST_P(Workbook, TheOfficeGoneAway) {
    auto lose = office_->openToLose();
    auto& h = *lose.host;
    auto wb = h.attachExcel()->activeWorkbook();
    ASSERT_TRUE(wb);
    auto data = wb->sheet("Data");
    EXPECT_EQ(data->cell(2, 1), text("North"));
    EXPECT_FALSE(h.wentAway());
    if (!lose.goAway) return;
    lose.goAway();
    const std::vector<Call> cases = {
        {"a cell read", [&] { data->cell(2, 1); }},
        {"a cell written", [&] { data->setCell(1, 1, text("x")); }},
        {"the sheets listed", [&] { wb->sheets(); }},
        {"a chart copied", [&] { data->chartObjects().at(0)->chart()->copy(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.call), office::errors::Disconnected);
    }
    const auto gone = h.wentAway();
    ASSERT_TRUE(gone);
    EXPECT_TRUE(office::wentAway(*gone));
    EXPECT_FALSE(gone->description().isEmpty());
    h.finish();
}

}  // namespace
}  // namespace contract
