/*
 * Tests loading a JSON description of a simulated office desktop, attaching to its spreadsheet,
 * presentation and document apps, and dumping the desktop back to JSON. Each test builds a desktop
 * through the helpers from Memory.h or loadDesktop, then reads it back through the attached
 * objects. A parameterised suite feeds malformed input and checks that the error starts with the
 * file name and names the offending key path. Other tests cover which files may be read, that a
 * dump keeps every given key, that load, dump, load and dump gives identical bytes, and that edits
 * and finish() reach the written dump.
 */
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Memory.h"

namespace {

using namespace officetest;
using office::memory::loadDesktop;

// Only one workbook is described, so every other setting shows its default. The PowerPoint and
// Word apps, which have no key at all, count as not running.
TEST(Desktop, KeysNotGivenTakeTheirDefaults) {
    auto o = desktop(R"({"excel": {"workbooks": [{"name": "B.xlsx", "sheets": [
        {"name": "S", "charts": [{"name": "C", "topLeft": "B2", "bottomRight": "D9"}]}],
        "names": [{"name": "N", "refersTo": "=S!$A$1"}]}]}})");
    auto excel = o->attachExcel();
    EXPECT_EQ(excel->version(), "16.0");
    EXPECT_TRUE(excel->displayAlerts());
    EXPECT_TRUE(excel->screenUpdating());
    EXPECT_EQ(excel->windowState(), -4137);
    EXPECT_EQ(excel->activeWorkbook(), nullptr);  // absent: Excel runs without an active workbook
    EXPECT_EQ(excel->selection().kind, office::Selection::Kind::None);
    // With no openFilename given, the dialog answers the string "False" rather than an empty path.
    EXPECT_EQ(excel->getOpenFilename("*.xls*", "Open"), "False");

    auto wb = o->excel().workbookList().at(0);
    EXPECT_EQ(wb->fullName(), "B.xlsx");
    EXPECT_FALSE(wb->protectStructure());
    auto s = wb->findSheet("S");
    // With no activeSheet key, the only sheet becomes the active one.
    EXPECT_EQ(wb->activeSheet(), s);
    EXPECT_EQ(s->type(), office::xlWorksheet);
    EXPECT_EQ(s->visible(), office::xlSheetVisible);
    // The default selection is one area equal to a default-constructed CellRect.
    EXPECT_EQ(s->selection.areas, std::vector<office::CellRect>{office::CellRect{}});
    auto co = s->chartList().at(0);
    EXPECT_TRUE(co->visible());
    EXPECT_EQ(co->chartImpl()->data.kind, "column");
    // "D9" as given comes back in absolute form, and a chart with no kind key is a column chart.
    EXPECT_EQ(co->bottomRightCell().address(), "$D$9");
    EXPECT_TRUE(wb->nameList().at(0)->visible());

    EXPECT_EQ(errorOf([&] { o->attachPowerPoint(); }), office::errors::NotRunning);
    EXPECT_EQ(errorOf([&] { o->attachWord(); }), office::errors::NotRunning);
    // The clipboard starts empty.
    EXPECT_FALSE(o->memoryClipboard().content());
}

// A present app key counts as running, even an empty object, unless it says "running": false.
// Repeated attaches return the same pointer, so state set through one handle is seen through the
// other, and pacer() is likewise a single object per desktop.
TEST(Desktop, AttachingGivesOneInstanceAndFailsWhenNotRunning) {
    auto o =
        desktop(R"({"excel": {"running": false}, "powerpoint": {}, "word": {"running": true}})");
    EXPECT_EQ(errorOf([&] { o->attachExcel(); }), office::errors::NotRunning);
    EXPECT_EQ(o->attachPowerPoint(), o->attachPowerPoint());
    EXPECT_EQ(o->attachWord(), o->attachWord());
    EXPECT_EQ(o->attachPowerPoint()->activePresentation(), nullptr);
    EXPECT_EQ(&o->pacer(), &o->pacer());
}

// One refused input, paired with a fragment that the load error must contain.
struct BadDesktop {
    const char* json;
    const char* message;  // what the error must say, after the file name
};

// GoogleTest calls this to name a parameter, so a failing case shows its expected message instead
// of raw struct bytes.
void PrintTo(const BadDesktop& c, std::ostream* os) {
    *os << c.message;
}

class Refused : public ::testing::TestWithParam<BadDesktop> {};

// The message is searched for anywhere in the error. A case may therefore give only the tail of
// the key path, such as "sheets[0].name", and still match the full path.
TEST_P(Refused, NamingTheKey) {
    const auto& c = GetParam();
    const std::string error = loadError(c.json);
    // rfind with start 0 is a starts-with test: it returns 0 only when the error begins with the
    // file name the test loaded under.
    EXPECT_EQ(error.rfind("t.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// Splices body into a desktop with one workbook named B.xlsx, using string-literal concatenation.
// body must be the workbook's remaining keys, without the closing brace. For example,
// WB(R"("shets": [])") gives {"excel": {"workbooks": [{"name": "B.xlsx", "shets": []}]}}.
#define WB(body) R"({"excel": {"workbooks": [{"name": "B.xlsx", )" body "}]}}"
// Nests body inside WB as the keys of a single sheet named S, so SHEET(R"("visible": 1)")
// describes sheet S with visible set to 1.
#define SHEET(body) WB(R"("sheets": [{"name": "S", )" body "}]")

// The cases cover unknown keys, wrong value types, references that name nothing, structural rules
// and geometry limits. Duplicate names are caught regardless of case, as the pairs "A"/"a",
// "S"/"s" and "N"/"n" show. "Nope!N" shows that a name with a sheet prefix must point at an
// existing sheet. The last chart case shows that a chart sheet refuses worksheet keys such as
// cells.
INSTANTIATE_TEST_SUITE_P(
    Desktop, Refused,
    ::testing::Values(
        BadDesktop{R"({"exel": {}})", "exel: unknown key"},
        BadDesktop{WB(R"("shets": [])"), "excel.workbooks[0].shets: unknown key"},
        BadDesktop{R"({"excel": {"displayAlerts": "yes"}})",
                   "excel.displayAlerts: expected true or false"},
        BadDesktop{R"({"excel": {"windowState": 1.5}})",
                   "excel.windowState: expected a whole number"},
        BadDesktop{R"({"excel": {"workbooks": {}}})", "excel.workbooks: expected a list"},
        BadDesktop{R"({"excel": {"workbooks": [3]}})", "excel.workbooks[0]: expected an object"},
        BadDesktop{R"({"excel": {"openFilename": true}})",
                   "excel.openFilename: expected a path or false"},
        BadDesktop{R"({"excel": {"activeWorkbook": "Gone.xlsx"}})",
                   "excel.activeWorkbook: names no open workbook"},
        BadDesktop{R"({"excel": {"workbooks": [{"name": "A", "sheets": [{"name": "S"}]},
                                                {"name": "a", "sheets": [{"name": "S"}]}]}})",
                   "excel.workbooks[1].name: duplicate workbook name"},
        BadDesktop{WB(R"("sheets": [])"),
                   "excel.workbooks[0].sheets: a workbook holds at least one sheet"},
        BadDesktop{WB(R"("sheets": [{"name": "S"}, {"name": "s"}])"),
                   "excel.workbooks[0].sheets[1].name: duplicate sheet name"},
        BadDesktop{WB(R"("sheets": [{"name": "a/b"}])"),
                   "sheets[0].name: \"a/b\" is not a valid sheet name"},
        BadDesktop{WB(R"("sheets": [{"type": "worksheet"}])"), "sheets[0].name: missing"},
        BadDesktop{SHEET(R"("type": "dialog")"), "sheets[0].type: expected worksheet or chart"},
        BadDesktop{SHEET(R"("visible": 1)"),
                   "excel.workbooks[0].sheets[0].visible: expected -1, 0 or 2"},
        BadDesktop{SHEET(R"("visible": true)"), "sheets[0].visible: expected -1, 0 or 2"},
        BadDesktop{SHEET(R"("cells": {"A0": 1})"), "sheets[0].cells.A0: bad cell address"},
        BadDesktop{SHEET(R"("cells": {"B2:C3": 1})"), "sheets[0].cells.B2:C3: bad cell address"},
        BadDesktop{SHEET(R"("cells": {"A1": null})"),
                   "sheets[0].cells.A1: expected a string, a number, true or false"},
        BadDesktop{SHEET(R"("numberFormats": [{"range": "D:", "format": "0"}])"),
                   "sheets[0].numberFormats[0].range: bad address"},
        BadDesktop{SHEET(R"("numberFormats": [{"range": "D:E"}])"),
                   "sheets[0].numberFormats[0].format: missing"},
        BadDesktop{SHEET(R"("hiddenRows": [0])"), "sheets[0].hiddenRows[0]: expected a row number"},
        BadDesktop{SHEET(R"("hiddenColumns": ["3"])"),
                   "sheets[0].hiddenColumns[0]: expected column letters"},
        BadDesktop{SHEET(R"("charts": [{"name": "C", "bottomRight": "B2"}])"),
                   "sheets[0].charts[0].topLeft: missing"},
        BadDesktop{SHEET(R"("charts": [{"name": "C", "topLeft": "C3", "bottomRight": "B2"}])"),
                   "sheets[0].charts[0].bottomRight: lies above or left of topLeft"},
        BadDesktop{
            SHEET(
                R"("charts": [{"name": "C", "topLeft": "A1", "bottomRight": "B2", "kind": "donut"}])"),
            "sheets[0].charts[0].kind: expected column, bar, line or pie"},
        BadDesktop{
            SHEET(
                R"("charts": [{"name": "C", "topLeft": "A1", "bottomRight": "B2", "source": "A1:"}])"),
            "sheets[0].charts[0].source: bad address"},
        BadDesktop{SHEET(R"("type": "chart")"), "sheets[0].chart: missing"},
        BadDesktop{SHEET(R"("type": "chart", "chart": {}, "cells": {})"),
                   "sheets[0].cells: unknown key"},
        BadDesktop{SHEET(R"("visible": 0)"), "excel.workbooks[0].sheets: no sheet is visible"},
        BadDesktop{
            WB(R"("activeSheet": "H", "sheets": [{"name": "S"}, {"name": "H", "visible": 2}])"),
            "excel.workbooks[0].activeSheet: the sheet \"H\" is hidden"},
        BadDesktop{WB(R"("activeSheet": "X", "sheets": [{"name": "S"}])"),
                   "activeSheet: names no sheet"},
        BadDesktop{
            WB(R"("sheets": [{"name": "S"}], "selection": {"kind": "chartArea", "chart": "Chart 9"})"),
            "excel.workbooks[0].selection.chart: no chart \"Chart 9\""},
        BadDesktop{
            WB(R"("sheets": [{"name": "S"}], "selection": {"kind": "range", "address": "B2:"})"),
            "excel.workbooks[0].selection.address: bad address"},
        BadDesktop{WB(R"("sheets": [{"name": "S"}], "selection": {"kind": "cell"})"),
                   "selection.kind: expected range, chartArea, chartPart or shape"},
        BadDesktop{WB(R"("sheets": [{"name": "T", "type": "chart", "chart": {}}],
                         "selection": {"kind": "range", "address": "A1"})"),
                   "selection.kind: on a chart sheet expected chartArea or chartPart"},
        BadDesktop{WB(R"("sheets": [{"name": "S", "selection": {"kind": "shape", "name": "P"}}])"),
                   "sheets[0].selection: the active sheet's selection is the workbook's"},
        BadDesktop{WB(R"("sheets": [{"name": "S"}], "names": [{"name": "N", "refersTo": "S!A1"}])"),
                   "names[0].refersTo: expected a formula starting with \"=\""},
        BadDesktop{
            WB(R"("sheets": [{"name": "S"}], "names": [{"name": "N", "refersTo": "=$A$1"}])"),
            "names[0].refersTo: a reference needs its sheet"},
        BadDesktop{
            WB(R"("sheets": [{"name": "S"}], "names": [{"name": "N", "refersTo": "=S!$A$0"}])"),
            "names[0].refersTo: bad reference"},
        BadDesktop{WB(R"("sheets": [{"name": "S"}], "names": [{"name": "A1", "refersTo": "=1"}])"),
                   "names[0].name: \"A1\" is not a valid name"},
        BadDesktop{WB(R"("sheets": [{"name": "S"}], "names": [{"name": "N", "refersTo": "=1"},
                                                              {"name": "n", "refersTo": "=2"}])"),
                   "names[1].name: duplicate name"},
        BadDesktop{
            WB(R"("sheets": [{"name": "S"}], "names": [{"name": "Nope!N", "refersTo": "=1"}])"),
            "names[0].name: no sheet \"Nope\""},
        BadDesktop{R"({"powerpoint": {"activePresentation": "D.pptx"}})",
                   "powerpoint.activePresentation: names no open presentation"},
        BadDesktop{
            R"({"powerpoint": {"presentations": [{"name": "D", "window": {"slideIndex": 2},
                                                         "slides": [{}]}]}})",
            "powerpoint.presentations[0].window.slideIndex: expected a slide number from 1 to 1"},
        BadDesktop{
            R"({"powerpoint": {"presentations": [{"name": "D", "slides": [{"shapes": [{"kind": "gif"}]}]}]}})",
            "powerpoint.presentations[0].slides[0].shapes[0].kind: expected bitmap"},
        BadDesktop{
            R"({"powerpoint": {"presentations": [{"name": "D", "slides": [{"title": {"text": 3}}]}]}})",
            "powerpoint.presentations[0].slides[0].title.text: expected a string"},
        BadDesktop{
            R"({"word": {"documents": [{"name": "R", "content": [{"paragraph": "a", "table": []}]}]}})",
            "word.documents[0].content[0]: expected one of paragraph"},
        BadDesktop{R"({"word": {"documents": [{"name": "R", "pageSetup": {"gutter": 3}}]}})",
                   "word.documents[0].pageSetup.gutter: unknown key"},
        BadDesktop{R"({"word": {"activeDocument": "X.docx"}})",
                   "word.activeDocument: names no open document"},
        // Geometry an office cannot lay out: a division by it or a position past it would give
        // NaN or overflow, and a dump that no longer loads.
        BadDesktop{R"({"powerpoint": {"presentations": [{"name": "D", "slideHeight": 0}]}})",
                   "powerpoint.presentations[0].slideHeight: expected a number from 1 to 100000"},
        BadDesktop{R"({"powerpoint": {"presentations": [{"name": "D", "slideHeight": 1e-308}]}})",
                   "presentations[0].slideHeight: expected a number from 1"},
        BadDesktop{R"({"powerpoint": {"presentations": [{"name": "D", "slideWidth": -1e308}]}})",
                   "presentations[0].slideWidth: expected a number from 1"},
        BadDesktop{
            R"({"powerpoint": {"presentations": [{"name": "D", "slides": [{"shapes": [{"kind": "bitmap", "width": 1e308}]}]}]}})",
            "slides[0].shapes[0].width: expected a number from 0 to 100000"},
        BadDesktop{
            R"({"powerpoint": {"presentations": [{"name": "D", "slides": [{"shapes": [{"kind": "bitmap", "left": -1e308}]}]}]}})",
            "slides[0].shapes[0].left: expected a number from -100000 to 100000"},
        BadDesktop{
            R"({"powerpoint": {"presentations": [{"name": "D", "slides": [{"title": {"height": -5}}]}]}})",
            "slides[0].title.height: expected a number from 0"},
        BadDesktop{R"({"word": {"documents": [{"name": "R", "pageSetup": {"pageWidth": 0}}]}})",
                   "word.documents[0].pageSetup.pageWidth: expected a number from 1"},
        BadDesktop{R"({"word": {"documents": [{"name": "R", "content": [{"inlineShape":
                       {"kind": "bitmap", "font": {"size": 0}}}]}]}})",
                   "content[0].inlineShape.font.size: expected a number from 1"},
        BadDesktop{R"({"macros": {"M": 1}})", "macros[\"M\"]: expected an object"},
        BadDesktop{R"({"macros": {"M": {"open": "D.pptx"}}})", "macros[\"M\"].open: unknown key"},
        BadDesktop{R"({"clipboard": {"kind": "text"}})",
                   "clipboard.kind: expected chart, chartPicture"}));

// A JSON syntax error reports its line and column, counted from the newline in the text, plus an
// offset. A valid document whose top level is not an object gets its own exact message.
TEST(Desktop, SyntaxErrorsGiveLineAndOffset) {
    const std::string error = loadError("{\n  \"excel\": {\"running\": true,,\n}}");
    EXPECT_EQ(error.rfind("t.json: line 2, column ", 0), 0u) << error;
    EXPECT_NE(error.find("offset"), std::string::npos) << error;
    EXPECT_EQ(loadError("[1, 2]"), "t.json: expected an object at the top");
}

// Only a regular file of bounded size is read: a device would grow without end, a FIFO with no
// writer would block the start for ever.
TEST(Desktop, OnlyARegularFileOfBoundedSizeIsRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.json"), big = dir.filePath("big.json");
    // A FIFO with no writer: opening it to read would block, so the loader must refuse it by type
    // before reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Growing the file one byte past the limit makes it sparse, so the size check is tested
        // without writing the bytes. The expected message names 64 MB as that limit.
        ASSERT_TRUE(f.resize(office::memory::MaxDesktopBytes + 1));  // sparse: nothing written
    }
    const struct {
        QString path;
        const char* message;
    } cases[] = {{"/dev/zero", "/dev/zero: not a regular file"},
                 {fifo, "fifo.json: not a regular file"},
                 {dir.path(), "not a regular file"},
                 {big, "big.json: larger than 64 MB"}};
    // Each path must throw DesktopError. Reaching ADD_FAILURE means the load went through.
    for (const auto& c : cases) {
        try {
            loadDesktop(c.path);
            ADD_FAILURE() << c.message;
        } catch (const office::memory::DesktopError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A missing file's error begins with the path exactly as it was passed in.
TEST(Desktop, MissingFileIsNamed) {
    try {
        loadDesktop("/nonexistent/desk.json");
        FAIL();
    } catch (const office::memory::DesktopError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/desk.json: ", 0), 0u) << e.what();
    }
}

// Every key of `given` is in `dumped` with the same value; `dumped` may add keys of its own.
void expectKept(const QJsonValue& given, const QJsonValue& dumped, const QString& path) {
    // Objects are checked key by key, so extra keys in the dump pass. Each key recurses with a
    // path such as ".excel.workbooks" for the failure message.
    if (given.isObject()) {
        ASSERT_TRUE(dumped.isObject()) << path.toStdString();
        const QJsonObject g = given.toObject(), d = dumped.toObject();
        for (auto it = g.begin(); it != g.end(); ++it) {
            ASSERT_TRUE(d.contains(it.key())) << (path + '.' + it.key()).toStdString();
            expectKept(it.value(), d[it.key()], path + '.' + it.key());
        }
    } else if (given.isArray()) {
        ASSERT_TRUE(dumped.isArray()) << path.toStdString();
        const QJsonArray g = given.toArray(), d = dumped.toArray();
        ASSERT_EQ(g.size(), d.size()) << path.toStdString();
        for (qsizetype i = 0; i < g.size(); ++i)
            expectKept(g[i], d[i], QStringLiteral("%1[%2]").arg(path).arg(i));
    } else {
        EXPECT_EQ(given, dumped) << path.toStdString();
    }
}

// A failed open only records a test failure and goes on. The empty read then parses to a null
// document, whose object() is empty.
QJsonObject readJson(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The fixture is compared against its own dump, so any key the loader drops or rewrites fails the
// test.
TEST(Desktop, DumpOfAnUntouchedDesktopKeepsEveryKey) {
    const QString path = QStringLiteral(CORVANE_FIXTURES "/every-key.json");
    auto o = loadDesktop(path);
    expectKept(readJson(path), QJsonDocument::fromJson(o->toJson()).object(), "");
}

class RoundTrip : public ::testing::TestWithParam<const char*> {};

// The first dump may normalise the input. The second load and dump must then give the same bytes,
// so a dump is a fixed point of loading.
TEST_P(RoundTrip, LoadDumpLoadDumpIsStable) {
    auto first = loadDesktop(QString::fromUtf8(GetParam()));
    const QByteArray once = first->toJson();
    const QByteArray twice = Office::fromJson(once, "dump")->toJson();
    EXPECT_EQ(once, twice);
}

INSTANTIATE_TEST_SUITE_P(Desktop, RoundTrip,
                         ::testing::Values(CORVANE_FIXTURES "/every-key.json",
                                           CORVANE_FIXTURES "/four-items.json",
                                           CORVANE_FIXTURES "/no-items.json",
                                           CORVANE_FIXTURES "/no-workbook.json",
                                           CORVANE_SAMPLES "/sample-desktop.json"));

// Makes one change of each kind: cells, formats, names, sheets, app flags, the selection and the
// clipboard. It then checks that each survives a dump and reload.
TEST(Desktop, ChangesReachTheDumpAndLoadBack) {
    auto o = workbook(
        R"({"name": "S", "cells": {"A1": "x"}}, {"name": "T", "type": "chart", "chart": {}})");
    auto excel = o->attachExcel();
    auto wb = active(*o);
    auto s = wb->findSheet("S");
    // Arguments are row, then column: row 3, column 2 is B3, which the reload reads back as 4.5.
    s->setCell(3, 2, 4.5);
    // Storing an empty Value clears A1, so A1 drops out of the used range rather than being kept
    // as a blank cell.
    s->setCell(1, 1, office::Value{});
    // Rows 1 to MaxRows of columns 4 to 5 cover the whole of D:E. The check at row 70000 shows the
    // format covers rows far down the sheet.
    s->setNumberFormat(office::CellRect{1, 4, office::MaxRows, 5}, "0");
    // R1C1 notation is accepted. It reads back in A1 style: R2C2 becomes $B$2 and R3C3 becomes
    // $C$3.
    wb->addName("Block", "=S!R2C2:R3C3");
    // The added sheet is checked as the front of sheetList after reload, together with its new
    // name and very-hidden state.
    auto added = wb->addWorksheet();
    added->setName("kukukukuVovezuv");
    added->setVisible(office::xlSheetVeryHidden);
    excel->setScreenUpdating(false);
    excel->setDisplayAlerts(false);
    excel->setWindowState(-4140);
    s->select();
    s->range("B3").select();
    // Copying the single cell B3 as a picture must leave a rangePicture on the clipboard, with
    // source $B$3, after the reload.
    s->copyRangePicture(office::CellRect{3, 2, 3, 2});

    const QByteArray json = o->toJson();
    auto again = Office::fromJson(json, "dump");
    // A changed desktop must round-trip byte for byte too, not only a freshly loaded one.
    EXPECT_EQ(again->toJson(), json);
    auto wb2 = active(*again);
    auto s2 = wb2->findSheet("S");
    EXPECT_EQ(s2->cell(3, 2), office::Value(4.5));
    EXPECT_FALSE(s2->usedRange()->contains(1, 1));
    EXPECT_EQ(s2->numberFormat(70000, 5), "0");
    EXPECT_EQ(wb2->findName("Block")->refersTo(), "=S!$B$2:$C$3");
    EXPECT_EQ(wb2->sheetList().front()->name(), "kukukukuVovezuv");
    EXPECT_EQ(wb2->sheetList().front()->visible(), office::xlSheetVeryHidden);
    auto excel2 = again->attachExcel();
    EXPECT_FALSE(excel2->screenUpdating());
    EXPECT_FALSE(excel2->displayAlerts());
    EXPECT_EQ(excel2->windowState(), -4140);
    EXPECT_EQ(excel2->selection().range->address(), "$B$3");
    ASSERT_TRUE(again->memoryClipboard().content());
    EXPECT_EQ(again->memoryClipboard().content()->kind, "rangePicture");
    EXPECT_EQ(again->memoryClipboard().content()->source.item, "$B$3");
}

// Charts of one name are listed apart but dumped as given; a read-only workbook stays read-only.
TEST(Desktop, SharedChartNamesAndReadOnlyWorkbooksDumpAsGiven) {
    auto o = workbook(
        R"({"name": "S", "charts": [
                           {"name": "C", "topLeft": "A1", "bottomRight": "B2"},
                           {"name": "c", "topLeft": "A4", "bottomRight": "B6"}]})",
        {}, R"J(, "readOnly": true, "selection": {"kind": "chartArea", "chart": "c (2)"})J");
    auto s = sheet(*o, "S");
    ASSERT_EQ(s->chartObjects().size(), 2u);
    // Two charts whose names differ only in case are told apart in the list as "c (2)", and the
    // selection may refer to that listed name. The dump still writes the name "c" as given.
    EXPECT_EQ(s->chartObjects()[1]->name(), "c (2)");
    EXPECT_TRUE(active(*o)->readOnly());
    const QByteArray json = o->toJson();
    const QJsonObject wb = QJsonDocument::fromJson(json)["excel"]["workbooks"][0].toObject();
    EXPECT_TRUE(wb["readOnly"].toBool());
    EXPECT_EQ(wb["sheets"][0]["charts"][1]["name"].toString(), "c");
    EXPECT_EQ(wb["selection"]["chart"].toString(), "c (2)");
    EXPECT_EQ(Office::fromJson(json, "dump")->toJson(), json);
    // readOnly is written only when true: a plain workbook's dump carries no readOnly key.
    const auto plain = QJsonDocument::fromJson(workbook(R"({"name": "S"})")->toJson());
    EXPECT_FALSE(plain["excel"]["workbooks"][0].toObject().contains("readOnly"));
}

// finish() writes nothing until a dump path is set. After that it writes exactly the bytes of
// toJson(), including edits made before the call.
TEST(Desktop, FinishWritesTheDumpWhenAskedTo) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.json");
    auto o = workbook(R"({"name": "S"})");
    o->finish();
    EXPECT_FALSE(QFile::exists(out));
    o->setDumpPath(out);
    active(*o)->findSheet("S")->setCell(1, 1, QStringLiteral("done"));
    o->finish();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), o->toJson());

    // The folder is not created: finish() throws DesktopError when the target directory does not
    // exist.
    o->setDumpPath(dir.filePath("missing/folder/out.json"));
    EXPECT_THROW(o->finish(), office::memory::DesktopError);
}

}  // namespace
