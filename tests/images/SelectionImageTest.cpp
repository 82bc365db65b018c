/*
 * Tests the export of the office's current selection to a numbered image file, and the range
 * placement it relies on. Each test loads a JSON desktop (test::ExportDesktop, edited by text
 * replacement) and runs images::ExportSelectionToImageFile through exportSelection with a fixed
 * sequence of file numbers. It then checks the prompt's messages, the files in the images folder
 * and the pixel size of the saved picture. Other tests check that the workbook keeps its own
 * charts and selection, that a selection giving no picture writes nothing, that an existing file
 * is never overwritten, and that start-up with "/111" reaches the same export.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "images/ExportFixture.h"
#include "images/PasteToImagesFiles.h"
#include "startup/Program.h"

namespace {

using test::ExportFixture;

// The desktop with another selection on the active sheet, or another sheet active.
QByteArray desktopWith(const QByteArray& selection, const QByteArray& activeSheet = "Data") {
    // The replacements work on the JSON text, so the selection pattern must match the fixture byte
    // for byte. When a pattern is absent, QByteArray::replace changes nothing and the desktop
    // keeps its range selection. With the default "Data", the second replacement writes back the
    // same text.
    QByteArray json = test::ExportDesktop;
    json.replace(R"("selection": { "kind": "range", "address": "A1:B3" })", selection);
    json.replace(R"("activeSheet": "Data")", R"("activeSheet": ")" + activeSheet + '"');
    return json;
}

// What one export left behind: the prompt's texts, the images folder's files, and the pixel size
// of the last listed file. The size stays an invalid QSize when no file was written.
struct Saved {
    QStringList messages;
    QStringList files;
    QSize size;
};

// The number source hands out the given numbers in turn, then keeps repeating the last, because
// the index is clamped to size() - 1. For example, {12345, 12345, 20000} yields 12345, 12345,
// 20000, 20000 and so on. The list must not be empty: size() - 1 would wrap, and at() would throw.
Saved exportSelection(ExportFixture& f, std::vector<int> numbers = {12345}) {
    size_t next = 0;
    images::ExportSelectionToImageFile(
        f.t.services, f.t.state, [&] { return numbers.at(std::min(next++, numbers.size() - 1)); });
    const QString folder = f.t.services.folders.images();
    Saved s{f.t.prompt.texts(), ExportFixture::files(folder), {}};
    if (!s.files.isEmpty()) s.size = QImage(QDir(folder).filePath(s.files.last())).size();
    return s;
}

TEST(SelectionImage, ChartsAndSingleRangesAreSavedAndConfirmed) {
    struct Case {
        const char* what;
        QByteArray selection;
        QByteArray activeSheet;
        QSize size;
    };
    const Case cases[] = {
        {"chart area", R"("selection": { "kind": "chartArea", "chart": "Chart 2" })", "Data",
         test::Chart2Pixels},
        {"chart sheet", R"("selection": { "kind": "chartArea" })", "Sales", QSize(960, 600)},
        // 2 x 3 cells as the built-in office draws them (76 x 61 pixels, columns as wide as
        // their text), at twice those pixels as charts are.
        {"range", R"("selection": { "kind": "range", "address": "A1:B3" })", "Data",
         QSize(152, 122)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportFixture f(desktopWith(c.selection, c.activeSheet));
        const Saved s = exportSelection(f);
        // Every export here is offered 12345 first, so that is the only file name expected.
        const QString path =
            QDir(f.t.services.folders.images()).filePath(QStringLiteral("Corvane12345.png"));
        EXPECT_EQ(s.messages, QStringList{"Selection saved as " + path});
        EXPECT_EQ(s.files, QStringList{"Corvane12345.png"});
        EXPECT_EQ(s.size, c.size);
    }
}

// After the export, the Data sheet must hold just its own two charts, so no temporary chart is
// left. The selection must be back on A1:B3, which the office reports in absolute form.
TEST(SelectionImage, NoChartIsLeftAndTheRangeStaysSelected) {
    ExportFixture f;
    exportSelection(f);
    auto data = f.t.state.office.workbook->sheet(QStringLiteral("Data"));
    QStringList names;
    for (const auto& co : data->chartObjects()) names << co->name();
    EXPECT_EQ(names, (QStringList{"Chart 1", "Chart 2"}));
    const auto selection = f.t.state.office.excel->selection();
    ASSERT_EQ(selection.kind, office::Selection::Kind::Range);
    EXPECT_EQ(selection.range->address(), QStringLiteral("$A$1:$B$3"));
}

TEST(SelectionImage, NothingCopiedSaysSoAndWritesNothing) {
    const QByteArray selections[] = {
        R"("selection": { "kind": "chartPart", "chart": "Chart 1", "part": "PlotArea" })",
        R"("selection": { "kind": "range", "address": "A1:A2,C1:C2" })",
    };
    // Neither a chart part nor a two-area range gives a picture, so the export must refuse with
    // the one message and leave the folder empty.
    for (const auto& selection : selections) {
        ExportFixture f(desktopWith(selection));
        // Something copied earlier must not be saved as this selection.
        f.t.state.office.workbook->sheet(QStringLiteral("Sales"))->chart()->copy();
        const Saved s = exportSelection(f);
        EXPECT_EQ(s.messages,
                  QStringList{"Nothing was saved: select a chart, or a range of one area, and try "
                              "again."});
        EXPECT_TRUE(s.files.isEmpty());
    }
}

// The file for 12345 already exists and holds "earlier". The numbers 12345, 12345 and 20000 make
// the export meet that name twice before it saves under 20000, and the old file's bytes must be
// unchanged.
TEST(SelectionImage, ARepeatedNumberNeverOverwritesAnEarlierFile) {
    ExportFixture f(desktopWith(R"("selection": { "kind": "chartArea", "chart": "Chart 2" })"));
    const QString folder = f.t.services.folders.images();
    QDir().mkpath(folder);
    QFile earlier(QDir(folder).filePath(QStringLiteral("Corvane12345.png")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    const Saved s = exportSelection(f, {12345, 12345, 20000});
    EXPECT_EQ(s.files, (QStringList{"Corvane12345.png", "Corvane20000.png"}));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}

TEST(SelectionImage, ARangeIsSavedBesideAChartWithTheTemporaryChartsName) {
    // Such a chart made the temporary chart's naming fail, and the range was not saved.
    QByteArray json = test::ExportDesktop;
    // replace changes every quoted "Chart 2" in the desktop, so the fixture's second chart is
    // renamed while the selection stays the A1:B3 range.
    json.replace("\"Chart 2\"", "\"ChartVolumeTallowDevEXPORT\"");
    ExportFixture f(json);
    const Saved s = exportSelection(f);
    EXPECT_EQ(s.files, QStringList{"Corvane12345.png"});
    EXPECT_EQ(s.size, QSize(152, 122));
    // Still two charts: the export removed its own chart and left the renamed one in place.
    EXPECT_EQ(f.t.state.office.workbook->sheet(QStringLiteral("Data"))->chartObjects().size(), 2u);
}

}  // namespace

namespace {

TEST(RangePlacement, CellsArePlacedInPointsWithoutHiddenRowsAndColumns) {
    QByteArray json = test::ExportDesktop;
    // Every "cells" object in the desktop gets row 2 and column B hidden; only the Data sheet is
    // measured.
    json.replace(R"("cells": {)", R"("hiddenRows": [2], "hiddenColumns": ["B"], "cells": {)");
    auto host = test::hostFromJson(json);
    auto data = test::activeWorkbook(*host)->sheet(QStringLiteral("Data"));
    struct Case {
        const char* address;
        QRectF points;
    };
    // Each visible column is 48 points wide and each visible row 15 high. So A1:C3 spans only
    // columns A and C and rows 1 and 3, giving 96 by 30.
    const Case cases[] = {{"A1", {0, 0, 48, 15}},
                          {"C3:D4", {48, 15, 96, 30}},  // B and row 2 take no room
                          {"A1:C3", {0, 0, 96, 30}}};
    for (const auto& c : cases) {
        const office::Range r = data->range(QString::fromLatin1(c.address));
        EXPECT_EQ(QRectF(r.left(), r.top(), r.width(), r.height()), c.points) << c.address;
    }
    // A chart placed in points has that size, and its export writes it at that size.
    auto chart = data->addChartObject(48, 15, 96, 30);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("c.png"));
    chart->chart()->exportFile(path);
    // 96 by 30 points become 128 by 40 pixels: four pixels for every three points.
    EXPECT_EQ(QImage(path).size(), QSize(128, 40));
    EXPECT_THROW(chart->chart()->exportFile(QDir(dir.path()).filePath("c.unknown")), office::Error);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("c.unknown")));
}

}  // namespace

namespace {

// Runs the whole start-up path: the standard features and the code "/111" must reach the export
// with the chart area of Chart 1 selected. The number is not fixed here, so the file name is
// matched by pattern: five digits with no leading zero, then ".png".
TEST(SelectionImage, TheCode111SavesTheSelectedChartUnderTheOutputRoot) {
    QByteArray json = test::ExportDesktop;
    json.replace(R"("selection": { "kind": "range", "address": "A1:B3" })",
                 R"("selection": { "kind": "chartArea", "chart": "Chart 1" })");
    test::TestRun t(test::hostFromJson(json));
    t.features = startup::standardFeatures();
    startup::startUp(QStringLiteral("/111"), t.run);
    const QString folder = t.services.folders.images();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Corvane[1-9][0-9]{4}\\.png$").match(files[0]).hasMatch());
    EXPECT_EQ(t.prompt.texts(),
              QStringList{"Selection saved as " + QDir(folder).filePath(files[0])});
    EXPECT_EQ(QImage(QDir(folder).filePath(files[0])).size(), test::Chart1Pixels);
}

}  // namespace
